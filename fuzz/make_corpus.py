#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/<target>/ from the records the
unit tests use (answers, pushed records, requests, addresses, proxy replies),
and the dictionaries fuzz/dict/<target>.dict. The output is committed:
    python3 fuzz/make_corpus.py
"""
import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "corpus")
DICT = os.path.join(HERE, "dict")


def gbk(text):
    return text.encode("gbk")


def record(*fields):
    """A record: every field closed by '|'."""
    out = b""
    for f in fields:
        out += (f if isinstance(f, bytes) else str(f).encode()) + b"|"
    return out


def numbered(values):
    """A record from {field number: value}; unset fields are empty."""
    last = max(values)
    return record(*[values.get(n, b"") for n in range(1, last + 1)])


# Answers (field 1 the letter, 2 the code, 3 the request id, 4 the account, 5 the status).
ANSWERS = {
    "login-ok": b"A|6011|5|8001|Y|NAME|S01|20150406|x|3|12345|90000|90100|90200|91500|",
    "login-wrong-password": b"a|6011|5|8001|N|-1|" + gbk("密码错误") + b"|",
    "login-forbidden": b"a|6011|5|8001|N|-2|" + gbk("禁止登录") + b"|",
    "login-forward-failed": b"a|6011|5|8001|N|-9|" + gbk("转发命令失败") + b"|",
    "login-overlong": b"A|6011|5|USER567890123456789|Y|NAME567890123456789|SCOPE67890123456789|",
    "logout": b"A|6061|2|8001|Y|",
    "password": b"a|6023|15|8001|Y|old|new|",
    "fund-password": b"p|6024|16|M01|Y|M02|o|n|",
    "settlement-piece": b"p|6072|14|M01|Y|line 1|a|b|",
    "settlement-last": b"a|6072|14|M01|Y|end",
    "exchange": b"P|6038|17|x|Y|SHFE|Shanghai|",
    "groups": b"A|4050|1|x|Y|" + gbk("稳健组") + b"|x|G01|",
    "group-accounts": b"A|4051|1|x|Y|1000001|" + gbk("陈晨") + b"|G01|M001|0|r||",
    "main-accounts": b"P|4052|9|x|Y||" + gbk("主账号") + b"|",
    "patch": b"A|4053|13|1000023|Y|x|y|IF1506|0|1|2|3|3500.25|5| 7|8001|1.5|0.25|",
    "order-insert-failed": b"A|6021|11|1000023|N|-3|no funds|y|rb1510|1|2|1|2|3456.5|2|77| 12|8001|0|3|20150410|",
    "order-action-failed": b"A|6022|12|1000023|N|-5|traded|SHFE|rb1510|1|3400.5|9|12||4|3|12345| 123|0|",
    "max-volume": b"a|6044|18|M01|Y|25|x|y|rb1510|1|2|3|z|w|",
    "trading-params": b"A|6026|19|1000023|Y|1|2|0|",
    "funds": numbered({1: b"a", 2: b"6012", 3: b"7", 4: b"1000023", 5: b"Y", 6: b"1000000.00",
                       7: b"990000.00", 8: b"5000", 9: b"900000", 10: b"20000", 11: b"27000.00",
                       12: b"30.00", 13: b"0", 14: b"150", 15: b"-80", 20: b"0.1"}),
    "quote": numbered({1: b"A", 2: b"6017", 3: b"5", 4: b"x", 5: b"Y", 6: b"20150406", 7: b"SHFE",
                       8: b"cu1506", 9: b"42100", 10: b"42000", 11: b"41900", 12: b"1200",
                       26: b"09:30:01", 27: b"500", 28: b"42090", 29: b"3", 30: b"42110", 31: b"4"}),
    "contract": numbered({1: b"a", 2: b"6018", 3: b"20", 4: b"M01", 5: b"Y", 6: b"SHFE",
                          7: b"cu1506", 8: b"cu", 9: b"5", 10: b"10", 11: gbk("铜1506"),
                          12: b"500", 13: b"100", 14: b"1", 15: b"1", 16: b"201506", 17: b"1",
                          18: b"1", 19: b"20140515", 20: b"20140616", 21: b"20150615",
                          22: b"20150616", 23: b"20150620", 24: b"1", 25: b"1", 29: b"0.1",
                          33: b"0.2", 41: b"1", 42: b"2", 47: b"0.0001", 55: b"3", 66: b"9"}),
    "position": numbered({1: b"P", 2: b"6014", 3: b"18", 4: b"1000023", 5: b"Y", 6: b"SHFE",
                          7: b"cu1506", 8: b"0", 9: b"1", 10: b"3", 11: b"3500", 12: b"3510",
                          13: b"9450", 14: b"10", 15: b"2", 16: b"-30", 17: b"3490", 18: b"3520",
                          19: b"20150406", 20: b"1", 21: b"0.09", 22: b"0", 23: b"1"}),
    "position-detail": numbered({1: b"A", 2: b"6035", 3: b"23", 4: b"1000023", 5: b"Y",
                                 6: b"SHFE", 7: b"rb1510", 8: b"0", 9: b"1", 10: b"2",
                                 11: b"3500", 12: b"6300", 13: b"10", 16: b"3510", 17: b"3520",
                                 18: b"20150406", 22: b"  445", 23: b"20150406", 28: b"0"}),
    "combined-detail": numbered({1: b"A", 2: b"6036", 3: b"24", 4: b"1000023", 5: b"Y",
                                 6: b"DCE", 7: b"a1509", 8: b"1", 9: b"2", 10: b"4", 12: b"800",
                                 18: b"20150406", 22: b"  77", 23: b"20150405",
                                 29: b"SP a1509&a1601", 30: b"9", 31: b"0", 32: b"1"}),
    "trade": numbered({1: b"a", 2: b"6013", 3: b"17", 4: b"-1000023", 5: b"Y", 6: b"SHFE",
                       7: b"rb1510", 8: b"17", 9: b"1", 10: b"2", 11: b"1", 12: b"2",
                       13: b"3456.5", 14: b"  9", 15: b"09:30:01", 16: b"  445566",
                       17: b"20150406", 18: b"20150406", 19: b"  7", 20: b"0"}),
    "order": numbered({1: b"a", 2: b"6019", 3: b"16", 4: b"1000023", 5: b"Y", 6: b"SHFE",
                       7: b"cu1506", 8: b"17", 9: b"e", 10: gbk("已撤单"), 11: b"0", 12: b"1",
                       13: b"1", 14: b"5", 15: b"2", 16: b"42100.5", 17: b"2",
                       18: b"    445566", 19: b"09:30:01", 20: b"09:31:00", 21: b"  7", 22: b"33",
                       23: b"20150406", 24: b"20150407", 25: b"3", 26: b"12345", 27: b"8001",
                       28: b"0", 29: b"8002", 30: b"Kestrel", 31: b"3", 33: b"1", 34: b"1",
                       35: b"1", 36: b"41000", 37: b"1"}),
    "unknown-code": b"A|9999|1|x|Y|a|b|",
}

NOTIFICATIONS = {
    "order": numbered({1: b"O", 2: b"0", 3: b"17", 4: b"   445566", 5: b"SHFE", 6: b"cu1506",
                       7: b"1", 8: b"2", 9: b"3", 10: b"5", 11: b"e", 14: b"2", 16: b"42100.5",
                       17: b"1", 18: gbk("报单错误"), 19: b"09:30:01", 21: b"20150406",
                       22: b"20150407", 23: b"  7", 24: b"09:31:00", 25: b"33", 26: b"3",
                       27: b"12345", 28: b"M001", 29: b"0", 30: b"8002", 31: b"Kestrel",
                       33: b"3", 35: b"2", 36: b"4", 37: b"5", 38: b"41000", 39: b"1"}),
    "trade": numbered({1: b"T", 2: b"-1000023", 3: b"17", 4: b"  445566", 5: b"SHFE",
                       6: b"rb1510", 7: b"0", 8: b"1", 9: b"1", 12: b"3456", 13: b"2",
                       14: b"  9", 19: b"09:30:02", 20: b"20150406", 21: b"20150406",
                       22: b"  7", 27: b"M001", 31: b"0"}),
    "failed-action": numbered({1: b"F", 2: b"1000023", 4: b"  445566", 5: b"SHFE", 6: b"rb1510",
                               7: b"0", 8: b"3400", 9: b"  7", 10: b"12", 11: b"3",
                               12: b"12345", 14: b"12", 15: b"4", 16: b"0", 17: b"22",
                               18: gbk("超限")}),
    "risk": numbered({1: b"R", 2: b"1000023", 3: b"SHFE", 4: b"rb1510", 5: b"1", 6: b"1",
                      7: b"1", 8: b"2", 9: b"3400", 10: b"2", 11: gbk("风险度超限"),
                      12: b"a", 13: b"b", 14: b"c", 15: b""}),
    "status": b"S|SHFE|2|09:00:00|cu1506x|G1|cu1506|3|2|",
    "notice": b"M|42|1000023|admin|10:20:30|x|" + gbk("交易通知") + b"|",
    "transfer": b"B|0|M001|x|202001|i1|i2|i3|CNY|100.5|2|3|",
    "sub-account": b"I|1000023|G7|" + gbk("张三") + b"|note|",
}

MAC = "00E04C123456"


def request(request_id, code, flag, fields, version=""):
    return ("R|%s|%d|%d|%s|%s|" % (MAC, request_id, code, version, flag)).encode() + record(*fields)


def order_fields(account, instrument, direction, offset, volume, price, ref="1"):
    return [account, "", "", ref, "", instrument, direction, offset, "1", str(volume), "2",
            "%.3f" % price, "0", "0", "123456", "", "", "3", "", "1", "1", "1", "0.000", "0"]


LOGIN = request(1, 6011, "1", ["8001", "123456", "demo"], "5")
REQUESTS = {
    "login": [LOGIN],
    "login-wrong": [request(1, 6011, "1", ["8001", "000000", "demo"], "5")],
    "admin-queries": [LOGIN, request(2, 4050, "1", ["8001", "", "S01"]),
                      request(3, 4051, "1", ["8001", "", "S01"]),
                      request(4, 4052, "1", ["8001", "", "S01"])],
    "funds-positions": [LOGIN, request(5, 6012, "0", ["1000001", ""]),
                        request(6, 6014, "0", ["1000001", "", "", "cu2508"]),
                        request(7, 6035, "0", ["1000001", "", "", ""]),
                        request(8, 6036, "0", ["1000001", "", "", ""])],
    "orders": [LOGIN, request(9, 6021, "0", order_fields("1000004", "rb2510", "0", "0", 1, 3050)),
               request(10, 6019, "0", ["1000004", "", "", "", "", "", ""]),
               request(11, 6013, "0", ["1000004", "", "", "", "", "", ""]),
               request(12, 6022, "0", ["1000004", "", "", "0", "", "1", "1", "1", "", "", "0",
                                       "0.000", "rb2510", "0", "1", "", ""])],
    "market": [LOGIN, request(13, 6017, "1", ["8001", "", "", "rb2510"]),
               request(14, 6018, "1", ["M001", "", "SHFE", "", "", "1"]),
               request(15, 6038, "1", ["8001", "", "SHFE"]),
               request(16, 6026, "1", ["M001", ""])],
    "settlement": [LOGIN, request(17, 6072, "0", ["1000001", "", "0", ""])],
    "max-volume": [LOGIN, request(18, 6044, "0", ["1000001", "", "", "cu2508", "1", "0.000",
                                                  "1", "1", "1"])],
    "patch": [LOGIN, request(19, 4053, "0", ["1000001", "", "8001", "7", "", "cu2508", "0", "1",
                                             "1", "3", "78600", "5", "1.50"])],
    "passwords": [LOGIN, request(20, 6023, "1", ["8001", "123456", "123456", "1"]),
                  request(21, 6024, "0", ["1000001", "222222", "222222", "x", "0"])],
    "logout": [LOGIN, request(22, 6061, "1", ["8001", ""]),
               request(23, 6012, "0", ["1000001", ""])],
    "not-a-request": [b"X|1|2|3|", b"R|mac|1||"],
}


def text_frame(body):
    """A FrameStream segment: a text frame of the body."""
    return bytes([1]) + struct.pack("<H", len(body)) + body


def compressed_frame(body):
    return bytes([2]) + struct.pack("<H", len(body)) + body


def crafted_frame(header, plain):
    return bytes([3]) + header + plain


def raw(data):
    return bytes([0, len(data)]) + data


def body(*records):
    return b"".join(r + b"\0" for r in records)


def write(target, name, data):
    directory = os.path.join(ROOT, target)
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def dict_entry(token):
    text = "".join(chr(b) if 0x20 <= b < 0x7f and b not in (0x22, 0x5c) else "\\x%02X" % b
                   for b in token)
    return '"%s"' % text


def write_dict(target, tokens):
    os.makedirs(DICT, exist_ok=True)
    with open(os.path.join(DICT, target + ".dict"), "w") as f:
        f.write("# %s: tokens the fuzzer may splice in\n" % target)
        for token in dict.fromkeys(tokens):
            f.write(dict_entry(token) + "\n")


ANSWER_CODES = [4050, 4051, 4052, 4053, 6011, 6012, 6013, 6014, 6017, 6018, 6019, 6021, 6022,
                6023, 6024, 6026, 6035, 6036, 6038, 6044, 6061, 6072]
GBK_TEXTS = ["密码错误", "禁止登录", "转发命令失败", "正确", "已撤单"]
RECORD_TOKENS = ([b"|", b"||", b"|Y|", b"|N|", b"\0", b"\0\0", b"A|6011|", b"a|", b"p|", b"P|",
                  b"E|", b"0|", b"-1|", b"2147483647", b"-2147483648", b"1e308", b"SHFE",
                  b"\x81|"] +
                 [("%s|%d|" % (letter, code)).encode() for code in ANSWER_CODES
                  for letter in "Aa"] +
                 [letter.encode() + b"|" for letter in "BFIMORST"] +
                 [gbk(t) for t in GBK_TEXTS])
REQUEST_TOKENS = ([b"R|", b"|", b"||", b"\0", b"R|00E04C123456|", b"|5|1|", b"||0|", b"||1|",
                   b"8001", b"8002", b"123456", b"654321", b"S01", b"M001", b"1000001",
                   b"1000004", b"cu2508", b"rb2510", b"SHFE", b"DCE", b"3050.000",
                   b"2147483647", b"-1", b"1e308"] +
                  [("|%d|" % code).encode() for code in ANSWER_CODES])


def main():
    for directory in (ROOT, DICT):
        if os.path.isdir(directory):
            shutil.rmtree(directory)
    for target in ("fuzz_answers", "fuzz_notifications", "fuzz_frames", "fuzz_socket_thread"):
        write_dict(target, RECORD_TOKENS)
    for target in ("fuzz_server_session", "fuzz_desk_requests"):
        write_dict(target, REQUEST_TOKENS)
    write_dict("fuzz_fields", [b"|", b" ", b"\x81\x7C", b"\xD6\xD0", b"\xFE\x40", b"-", b"+",
                               b"+-", b"e", b"E-", b".", b"9223372036854775808", b"inf", b"nan"])
    write_dict("fuzz_address", [b"tcp://", b"socks4://", b"socks5://", b"http://", b":", b"/",
                                b"@", b"\n", b"127.0.0.1", b"65535", b"65536", b"0"])
    write_dict("fuzz_proxy_replies", [b"HTTP/1.0 200", b"HTTP/1.1 200", b"HTTP/1.0 407",
                                      b"HTTP/1.1 407", b"\r\n", b"\r\n\r\n", b"\n\n", b"\x05\x00",
                                      b"\x05\x02", b"\x01\x00", b"\x00\x5A", b"\x05\x00\x00\x01",
                                      b"\x05\x00\x00\x03", b"\x05\x00\x00\x04"])

    for name, rec in ANSWERS.items():
        write("fuzz_answers", name, rec)
    for name, rec in NOTIFICATIONS.items():
        write("fuzz_notifications", name, rec)

    # Frames: settings byte (bit 0: last front; the rest picks chunk sizes), then segments.
    write("fuzz_frames", "login-then-pushes", bytes([0x10]) +
          text_frame(body(ANSWERS["login-ok"])) +
          text_frame(body(NOTIFICATIONS["order"], NOTIFICATIONS["trade"])))
    write("fuzz_frames", "refusal-not-last-front", bytes([0x00]) +
          text_frame(body(ANSWERS["login-wrong-password"])))
    write("fuzz_frames", "answers-in-one-body", bytes([0x23]) +
          text_frame(body(ANSWERS["funds"], ANSWERS["position"], ANSWERS["order"],
                          ANSWERS["settlement-piece"], ANSWERS["settlement-last"])))
    write("fuzz_frames", "compressed", bytes([0x05]) +
          compressed_frame(body(*([ANSWERS["contract"]] * 6))) +
          text_frame(body(ANSWERS["quote"])))
    write("fuzz_frames", "heartbeats-and-end", bytes([0x07]) + text_frame(b"") +
          text_frame(body(NOTIFICATIONS["risk"], NOTIFICATIONS["notice"])) +
          text_frame(body(b"E|")) + text_frame(body(NOTIFICATIONS["status"])))
    write("fuzz_frames", "overlong-header", bytes([0x01]) + raw(b"\xf9\x0f\x00") +
          text_frame(body(NOTIFICATIONS["transfer"])))
    write("fuzz_frames", "bad-compression", bytes([0x09]) +
          crafted_frame(b"\x10\x00\x01", b"not a zlib body\0") +
          text_frame(body(NOTIFICATIONS["sub-account"])))
    write("fuzz_frames", "unknown-letter", bytes([0x02]) + text_frame(body(b"X|1|2|")) +
          text_frame(body(NOTIFICATIONS["failed-action"])))

    # Fields: count, program (low 3 bits the operation, the rest the capacity), record.
    write("fuzz_fields", "mixed", bytes([8, 0x00 | (13 << 3), 1 | (5 << 3), 2, 3, 4, 5,
                                         6 | (1 << 3), 7]) +
          b"  a b  |ab" + gbk("中文") + b"|42|-7|3.5e2|x|skip|rest")
    write("fuzz_fields", "gbk-separator", bytes([3, 0 | (4 << 3), 0 | (30 << 3), 1 | (2 << 3)]) +
          b"\x81\x7c|\xd6\xd0\xd6|" + gbk("报单错误") + b"|")
    write("fuzz_fields", "numbers", bytes([6, 2, 2, 3, 4, 4, 4]) +
          b"99999999999|-2147483649| +12|1e400|-1e-400|+-1|")

    # Addresses, one per line.
    write("fuzz_address", "forms", b"\n".join([
        b"tcp://192.168.1.10:41205", b"socks5://front.example:41205/:@10.0.0.1:1080",
        b"socks4://10.1.2.3:41205/user:pw@10.0.0.1:1080",
        b"http://front.example:41205/user:secret@10.0.0.1:3128",
        b"udp://1.2.3.4:5", b"tcp://1.2.3.4", b"tcp://:1", b"tcp://h:65536"]))
    write("fuzz_address", "seventeen",
          b"\n".join(b"tcp://10.0.0.%d:%d" % (i, 41200 + i) for i in range(1, 18)))
    write("fuzz_address", "overlong", b"socks5://" + b"h" * 80 + b":1/" + b"u" * 20 + b":" +
          b"p" * 20 + b"@" + b"1" * 70 + b":99999")

    # Proxy replies: kind (0 SOCKS4, 1 SOCKS5, 2 SOCKS5 with user, 3 HTTP, 4 HTTP with user).
    write("fuzz_proxy_replies", "socks4-granted", b"\x00\x00\x5a\x00\x00\x00\x00\x00\x00ZKTS")
    write("fuzz_proxy_replies", "socks4-refused", b"\x00\x00\x5b\x00\x00\x00\x00\x00\x00")
    write("fuzz_proxy_replies", "socks5-ipv4", b"\x01\x05\x00\x05\x00\x00\x01\x7f\x00\x00\x01\x04\x38tail")
    write("fuzz_proxy_replies", "socks5-name", b"\x01\x05\x00\x05\x00\x00\x03\x07example\x04\x38")
    write("fuzz_proxy_replies", "socks5-user", b"\x02\x05\x02\x01\x00\x05\x00\x00\x04" +
          b"\x00" * 16 + b"\x04\x38")
    write("fuzz_proxy_replies", "socks5-auth-refused", b"\x02\x05\x02\x01\x01")
    write("fuzz_proxy_replies", "http-200", b"\x03HTTP/1.1 200 Connection established\r\n\r\ndata")
    write("fuzz_proxy_replies", "http-lower", b"\x04http/1.1 200 connection established\n\n")
    write("fuzz_proxy_replies", "http-407", b"\x04HTTP/1.0 407 Proxy Authentication Required\r\n"
          b"Proxy-Authenticate: Basic\r\n\r\n")

    # The socket thread takes the same streams.
    shutil.copytree(os.path.join(ROOT, "fuzz_frames"), os.path.join(ROOT, "fuzz_socket_thread"))

    # Simulator sessions: mode byte, then frame segments of request records.
    for name, records in REQUESTS.items():
        write("fuzz_server_session", name, bytes([0]) + text_frame(body(*records)))
        # The desk: mode byte (0 nobody, 1 8001, 2 8002 logged in first), NUL-separated records.
        write("fuzz_desk_requests", name, bytes([1]) + b"\0".join(records))
    write("fuzz_server_session", "split-and-garbage", bytes([0]) +
          text_frame(body(LOGIN)) + raw(b"\x40\x00\x00\x01\x02") +
          text_frame(body(REQUESTS["orders"][1])))
    write("fuzz_server_session", "own-greeting", bytes([3]) + b"ZKTAD" + b"\x00" * 128)


if __name__ == "__main__":
    main()
