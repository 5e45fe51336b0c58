#!/usr/bin/env python3
"""Builds the system page files (version 03) from their readable description.

usage: make_pages.py pages.json output-directory

A page file is a 76-byte head (magic "qrpage03", 32-byte name in GBK, the
first 32 bytes of its path, uint32 length L of the node data) and L bytes of
node data: 40-byte node records in pre-order, each leaf followed by the
window's 92-byte settings (int32 kind, 88 zero bytes).
"""
import json
import os
import struct
import sys

KINDS = {
    "blank": 0, "quotes": 1, "positions": 2, "orders": 3, "trade-details": 4,
    "order-panel-a": 5, "order-panel-b": 6, "sub-accounts": 7,
    "main-accounts": 8, "risk-records": 9, "operations": 10,
}
SPLITS = {"top-bottom": (3, 4), "left-right": (1, 2)}
NODE = struct.Struct("<IIiifi4i")
assert NODE.size == 40


def fail(message):
    sys.exit("make_pages.py: " + message)


def append_tree(data, tree, position, ratio, where):
    at = len(data)
    if "window" in tree:
        kind = KINDS.get(tree["window"])
        if kind is None:
            fail("%s: unknown window %r" % (where, tree["window"]))
        data += NODE.pack(0, 0, 1, position, ratio, 0, 0, 0, 0, 0)
        data += struct.pack("<i", kind) + bytes(88)
        return
    split = SPLITS.get(tree.get("split"))
    share = tree.get("share", 0.5)
    if split is None or "first" not in tree or "second" not in tree:
        fail("%s: a split needs split (top-bottom or left-right), first and second" % where)
    if not 0.0 < share < 1.0:
        fail("%s: share %r is not between 0 and 1" % (where, share))
    data += NODE.pack(0, 0, 0, position, ratio, 0, 0, 0, 0, 0)
    struct.pack_into("<I", data, at, len(data))
    append_tree(data, tree["first"], split[0], share, where + ".first")
    struct.pack_into("<I", data, at + 4, len(data))
    append_tree(data, tree["second"], split[1], 1.0 - share, where + ".second")


def page_bytes(page):
    name = page["name"].encode("gbk")
    if len(name) > 31:
        fail("%s: the name is longer than 31 bytes" % page["file"])
    path = (".\\syspage\\" + page["file"]).encode("ascii")
    data = bytearray()
    append_tree(data, page["tree"], 1, 1.0, page["file"])
    head = b"qrpage03" + name.ljust(32, b"\0") + path[:32].ljust(32, b"\0")
    return head + struct.pack("<I", len(data)) + bytes(data)


def main():
    if len(sys.argv) != 3:
        fail("usage: make_pages.py pages.json output-directory")
    with open(sys.argv[1], encoding="utf-8") as source:
        pages = json.load(source)["pages"]
    os.makedirs(sys.argv[2], exist_ok=True)
    for page in pages:
        with open(os.path.join(sys.argv[2], page["file"]), "wb") as out:
            out.write(page_bytes(page))


if __name__ == "__main__":
    main()
