#!/usr/bin/python3
"""Writes the seed corpora and dictionaries of the file readers' fuzz targets
(fuzz/corpus/fuzz_<reader>/, fuzz/dict/fuzz_<reader>.dict) from the shipped
files and the tests' fixtures: the system pages as make_pages.py builds them,
the skins' skin.ini as make_skins.py writes them, settings files with the keys
the kernel reads, contract caches and statement caches. The output is
committed; run it with the system's python3 (make_skins.py needs Pillow):
    /usr/bin/python3 fuzz/make_file_corpus.py
"""
import json
import os
import shutil
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
MONITOR = os.path.join(os.path.dirname(HERE), "monitor")
sys.path.insert(0, os.path.join(MONITOR, "syspages"))
sys.path.insert(0, os.path.join(MONITOR, "skins"))
import make_pages  # noqa: E402
import make_skins  # noqa: E402

CORPUS = os.path.join(HERE, "corpus")
DICT = os.path.join(HERE, "dict")


def write_corpus(target, seeds):
    directory = os.path.join(CORPUS, target)
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    for name, data in seeds.items():
        with open(os.path.join(directory, name), "wb") as f:
            f.write(data)


def write_dict(target, words):
    with open(os.path.join(DICT, target + ".dict"), "wb") as f:
        for word in words:
            escaped = "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else "\\x%02x" % ord(c)
                              for c in word.decode("latin-1"))
            f.write(b'"' + escaped.encode("ascii") + b'"\n')


# ---------------------------------------------------------------- pages

NODE_V1 = struct.Struct("<IIiif")


def shipped_pages():
    with open(os.path.join(MONITOR, "syspages", "pages.json"), encoding="utf-8") as f:
        pages = json.load(f)["pages"]
    return {page["file"]: make_pages.page_bytes(page) for page in pages}


def old_version(page, version):
    """The same tree in version 01 (20-byte nodes, kind only) or 02 (84 bytes)."""
    length = struct.unpack_from("<I", page, 72)[0]
    data = page[76:76 + length]
    out = bytearray()

    def copy(at):
        first, second, leaf, position, ratio = struct.unpack_from("<IIiif", data, at)
        here = len(out)
        out.extend(NODE_V1.pack(0, 0, leaf, position, ratio) if version == 1
                   else data[at:at + 40])
        if leaf:
            out.extend(data[at + 40:at + 44] if version == 1 else data[at + 40:at + 124])
            return
        if first:
            struct.pack_into("<I", out, here, len(out))
            copy(first)
        if second:
            struct.pack_into("<I", out, here + 4, len(out))
            copy(second)

    copy(0)
    return (b"qrpage0%d" % version) + page[8:72] + struct.pack("<I", len(out)) + bytes(out)


def detached_page(page):
    """The first leaf of a page detached, with its rectangle on the screen."""
    out = bytearray(page)
    at = 76
    while struct.unpack_from("<i", out, at + 8)[0] == 0:
        at = 76 + struct.unpack_from("<I", out, at)[0]
    struct.pack_into("<i4i", out, at + 20, 1, 100, 120, 700, 520)
    return bytes(out)


def page_seeds():
    pages = shipped_pages()
    seeds = dict(pages)
    default = pages["Default.qpg"]
    seeds["v01.qpg"] = old_version(default, 1)
    seeds["v02.qpg"] = old_version(default, 2)
    seeds["detached.qpg"] = detached_page(default)
    largest = max(pages.values(), key=len)
    seeds["v01-largest.qpg"] = old_version(largest, 1)
    seeds["grown-in-place.qpg"] = (largest[:72] + struct.pack("<I", len(largest) - 76 + 40)
                                   + largest[76:] + bytes(40))
    return seeds


PAGE_WORDS = [b"qrpage01", b"qrpage02", b"qrpage03", struct.pack("<f", 0.5),
              struct.pack("<f", 1.0), struct.pack("<f", 0.0), struct.pack("<I", 40),
              struct.pack("<I", 132), struct.pack("<i", 1), struct.pack("<i", 4)]


def index_file(paths, version=1):
    out = struct.pack("<i", version)
    for path in paths:
        out += path.ljust(260, b"\0")
    return out


def chunk(tag, data):
    return bytes([tag]) + struct.pack("<H", len(data)) + data


def page_index_seeds():
    pages = shipped_pages()
    system = [pages["Default.qpg"], pages.get("qrpage0.qpg", b""), pages.get("qrpage1.qpg", b"")]
    user = [page_seeds()["v02.qpg"], page_seeds()["detached.qpg"]]
    shipped = b"".join(chunk(1 + i, p) for i, p in enumerate(system[1:]))
    users = b"".join(chunk(17 + i, p) for i, p in enumerate(user))
    listed = [b".\\syspage\\qrpage0.qpg", b".\\syspage\\qrpage1.qpg", b"U\\page\\qrpage0.qpg",
              b".\\syspage\\Default.qpg"]
    return {
        "directories-only": shipped + users,
        "indexed": chunk(0, index_file(listed)) + shipped + users
                   + chunk(33, b"") + chunk(33, b"") + chunk(33, b"") + chunk(33, system[0]),
        "index-version-2": chunk(0, index_file(listed, 2)) + shipped,
        "index-cut": chunk(0, index_file(listed)[:300]) + shipped,
        "missing-files": chunk(0, index_file([b"D:\\gone.qpg", b".\\syspage\\qrpage9.qpg"]))
                         + users,
    }


# ---------------------------------------------------------------- skins

def skin_seeds():
    with open(os.path.join(MONITOR, "skins", "design.json"), encoding="utf-8") as f:
        design = json.load(f)
    seeds = {}
    for s, font_set in enumerate(design["fontSets"]):
        for c, scheme in enumerate(design["schemes"]):
            seeds["skin-%d-%d.ini" % (s, c)] = make_skins.skin_ini(font_set, scheme)
    seeds["odd-values.ini"] = (
        b"[UI]\r\nListRowHeight= -7\r\nScrollWidth=0x10\r\n[COLOR]\r\nSplitter=4294967295\r\n"
        b"ListText=-1\r\n[Login]\r\nVerify=0x7fffffff,010,2147483647,1\r\n"
        b"Edit1=1, 2,3 ,4\r\n[FONT]\r\nText=-14,1,1,0,\xba\xda\xcc\xe5\r\nBoldText=1,2,3,4,\r\n"
        b"[ColWidth]\r\nOrder=99999999999|-5|x|\r\n")
    return seeds


def skin_words(seeds):
    words = {b"[UI]", b"[COLOR]", b"[FONT]", b"[Login]", b"[ConsignA]", b"[ConsignB]",
             b"[ColWidth]", b"[GENERAL]", b"0x", b"2147483647", b"-2147483648",
             b"99999999999", b"\r\n"}
    for data in seeds.values():
        for line in data.split(b"\r\n"):
            if b"=" in line:
                words.add(line.split(b"=")[0] + b"=")
    return sorted(words)


# ---------------------------------------------------------------- settings

SETTING_KEYS = [
    "OnTop", "HighlightQuote", "QuoteFromTarn", "DefaultPrice", "NoConfirm", "Hedgec",
    "DirectCancelOrder", "DirectModifyOrder", "ResetToNow", "ResetVolume", "ResetToOpen",
    "ShowBSOnClick", "DblclkToOrder", "AutoCancel", "ReInputOrderM", "TimeOutM",
    "MaxReInputOffsetM", "PriceOffsetM", "ReInputOrderE", "TimeOutE", "MaxReInputOffsetE",
    "PriceOffsetE", "ExpressPrice", "ActionOnLimit", "MaxVolumePerOrder", "MaxOrderPriceOffset",
    "MaxOrderBSOffset", "NoForceCloseNotify", "NoForceCloseAllNotify", "AvoidSelfTrading",
    "Autopending", "PendingNotify", "ReInputOrderL", "ReInputOrderP", "TimeOutL", "TimeOutP",
    "MaxReInputOffsetL", "MaxReInputOffsetP", "PriceOffsetL", "PriceOffsetP", "StopLPrice",
    "StopPPrice", "StopExpiredDefault", "StopTriggerMethodL", "StopTriggerMethodP",
    "StopTriggerL", "StopTriggerP",
]
SOUND_KEYS = ["Enabled"] + ["s%d" % i for i in range(1, 15)] + ["t%d" % i for i in range(1, 5)]
PARAM_KEYS = ["QueryInterval", "Trading", "RiskMethod", "Open", "Close", "Exchange1", "Exchange2",
              "Exchange3", "Exchange4"]
COLUMN_KEYS = ["SubAccounts5", "MainAccounts5", "Order", "Position3", "Quote1", "RiskRecord1",
               "Operations", "Trade1", "Trade"]


def ini(*sections):
    out = b""
    for name, lines in sections:
        out += b"[" + name + b"]\r\n" + b"".join(line + b"\r\n" for line in lines)
    return out


def settings_input(system, user, program, param):
    return bytes([system]) + user + b"\0" + program + b"\0" + param


def settings_seeds():
    user = ini((b"param", [b"OnTop=1", b"Hedgec=51", b"TimeOutM=3", b"MaxVolumePerOrder=50",
                           b"Autopending=1", b"PendingNotify=1", b"NoConfirm=7"]),
               (b"Sound", [b"Enabled=1", b"s1=sound\\a.wav", b"s11=alarm.wav", b"t1=93000"]),
               (b"ColWidth00", [b"Order=64|54|37|37|60|42|60|42|120|97|72|37|"]),
               (b"ColPos", [b"Order=11|10|9|8|7|6|5|4|3|2|1|0|", b"Quote1=0|0|1|"]),
               (b"Config", [b"lndw=20240131"]))
    program = ini((b"param", [b"HighlightQuote=0", b"Hedgec=52", b"TimeOutE=9"]),
                  (b"Sound", [b"Enabled=1"]))
    param = ini((b"Param", [b"QueryInterval=5", b"Trading=1,2,1"]), (b"param", [b"RiskMethod=2"]),
                (b"Time", [b"Open=850", b"Close=1530", b"Exchange1=900,1015,1030,1130,1330,1500",
                           b"Exchange2=2100,2330", b"Exchange4=915,1130,1300,1515"]))
    odd = ini((b"param", [b"OnTop=-2147483648", b"Hedgec=4294967345", b"TimeOutM=99999999999"]),
              (b"Sound", [b"s2=" + b"x" * 300]))
    odd_param = ini((b"Param", [b"QueryInterval=2147483647", b"Trading=ab"]),
                    (b"Time", [b"Open=21474837", b"Close=-21474837",
                               b"Exchange1=21474836,21474837,-1,5"]))
    return {
        "empty": b"\0",
        "spread": settings_input(0, user, program, param),
        "system-2": settings_input(2, user, program, param),
        "program-only": settings_input(1, b"", program, param),
        "out-of-range": settings_input(3, odd, program, odd_param),
    }


def settings_words():
    words = [b"[param]", b"[Param]", b"[Sound]", b"[Time]", b"[Config]", b"[ColPos]",
             b"[ColWidth00]", b"\0", b"\r\n", b"2147483647", b"-2147483648", b"4294967295"]
    words += [k.encode() + b"=" for k in SETTING_KEYS + SOUND_KEYS + PARAM_KEYS + COLUMN_KEYS]
    return words


# ---------------------------------------------------------------- caches

def contract_record(exchange, instrument, product, product_class, legs=(b"", b"")):
    record = bytearray(1120)

    def put(at, size, text):
        record[at:at + len(text[:size - 1])] = text[:size - 1]

    put(0, 8, exchange)
    put(8, 32, instrument)
    put(40, 32, instrument)
    put(72, 32, product)
    put(104, 32, product)
    put(136, 16, legs[0])
    put(152, 16, legs[1])
    record[168] = product_class
    struct.pack_into("<i", record, 176, 10)
    struct.pack_into("<d", record, 208, 1.0)
    for block in range(6):
        put(232 + block * 72, 32, instrument)
    put(664, 32, instrument)
    put(748 + 4, 32, instrument)
    return bytes(record)


def contract_seeds():
    date = struct.pack("<i", 20240131)
    futures = [contract_record(b"SHFE", b"rb2405", b"rb", ord("1")),
               contract_record(b"SHFE", b"rb2410", b"rb", ord("1")),
               contract_record(b"DCE", b"m2405", b"m", ord("1")),
               contract_record(b"CFFEX", b"IF2402", b"IF", ord("1")),
               contract_record(b"XXX", b"zz1", b"zz", ord("2"))]
    combo = contract_record(b"DCE", b"SP m2405&m2409", b"SP m", ord("3"), (b"m2405", b"m2409"))
    combo2 = contract_record(b"SHFE", b"SP rb2405&RB2410", b"SP rb", ord("3"), (b"rb2405", b"RB2410"))
    full = bytes([0xFF]) * 1120
    # The first byte: 1 = the count the file holds, with the file's own date.
    return {
        "one": b"\x01" + date + futures[0],
        "table": b"\x01" + date + b"".join(futures) + combo + combo2,
        "combinations-first": b"\x01" + date + combo2 + combo + b"".join(futures[:3]),
        "one-byte-short": b"\x01" + (date + b"".join(futures))[:-1],
        "one-more-expected": b"\x02" + date + b"".join(futures),
        "another-day": b"\x81" + date + b"".join(futures),
        "no-terminators": b"\x01" + date + full + futures[0],
    }


def statement_seeds():
    text = ("客户号 8001  日期：20240131\r\n资金状况\r\n" + "成交记录 rb2405 买 3500 2\r\n" * 20
            ).encode("gbk")
    packed = zlib.compress(text, 9)
    head = lambda magic, n: magic + struct.pack("<i", n)  # noqa: E731
    return {
        "stored": head(b"ST1N", len(text)) + text,
        "compressed": head(b"ST1Z", len(text)) + packed,
        "compressed-trailing": head(b"ST1Z", len(text)) + packed + b"more",
        "short-stored": head(b"ST1N", len(text) + 1) + text,
        "compressed-cut": head(b"ST1Z", len(text)) + packed[:-3],
        "length-too-large": head(b"ST1Z", 1 << 30) + packed,
        "negative": head(b"ST1N", -1) + text,
        "empty-text": head(b"ST1N", 0),
        "not-a-statement": b"ST2Z" + b"\0" * 8,
    }


def main():
    write_corpus("fuzz_page_file", page_seeds())
    write_dict("fuzz_page_file", PAGE_WORDS)
    write_corpus("fuzz_page_index", page_index_seeds())
    write_dict("fuzz_page_index", PAGE_WORDS + [b".\\syspage\\qrpage0.qpg", b"U\\page\\qrpage1.qpg",
                                                b".\\SYSPAGE\\QRPAGE0.QPG"])
    skins = skin_seeds()
    write_corpus("fuzz_skin_ini", skins)
    write_dict("fuzz_skin_ini", skin_words(skins))
    write_corpus("fuzz_user_settings", settings_seeds())
    write_dict("fuzz_user_settings", settings_words())
    write_corpus("fuzz_contract_cache", contract_seeds())
    write_dict("fuzz_contract_cache", [b"SHFE", b"DCE", b"CZCE", b"CFFEX", b"SP ", b"&",
                                       struct.pack("<i", 20240131)])
    write_corpus("fuzz_statement_cache", statement_seeds())
    write_dict("fuzz_statement_cache", [b"ST1N", b"ST1Z", b"\x78\xda", b"\x78\x9c",
                                        struct.pack("<i", 0x7FFFFFFF)])


if __name__ == "__main__":
    main()
