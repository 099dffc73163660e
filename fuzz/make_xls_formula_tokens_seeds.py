"""Writes the seeds of fuzz_xls_formula_tokens into
fuzz/seeds/fuzz_xls_formula_tokens/: formula data (cce, tokens, extra
data) of each token family, and the hostile cases (cce past the data, a
token body past cce, an array constant of 65,536 x 256 values in three
bytes, a label list of 2^30 entries, a CHOOSE of 65,535 offsets, unknown
0x18 and 0x19 tokens, a function asking more arguments than there are).
Run from the repository root with /usr/bin/python3."""
import os
import struct

OUT = os.path.join("fuzz", "seeds", "fuzz_xls_formula_tokens")


def seed(name, rgce, rgcb=b"", cce=None):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(struct.pack("<H", len(rgce) if cce is None else cce) + rgce + rgcb)


def h(text):
    return bytes.fromhex(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    seed("operators", h("1e01001e0200031e0300051513"))
    seed("references", h("2403000180" "650100020003000440" "2c0000ff40" "2dffff0000ffc0ffc0"))
    seed("three-d", h("3a0100050002c0" "3d0200" + "00" * 8 + "3c0300" + "00" * 4))
    seed("strings", h("170301616222" "1702014100e900" "1c2a" "1d01"))
    seed("number", h("1f9a9999999999b93f"))
    seed("functions", h("4104004203" "0400" "2201ff00"))
    seed("names", h("2301000000" "390000010000"))
    seed("attributes", h("19400102" "1e0100" "19020500" "190401000400 0800".replace(" ", "") + "19080300" "19100000"))
    seed("array", h("60" + "00" * 7), h("010100" + ("01" + "00" * 6 + "f03f") * 2 + "0201000061" + "0401" + "00" * 7))
    seed("memory", h("26000000000b00" "24000000c0" "24010000c0" "11"), h("0100" "0000" "0100" "0000" "0000"))
    seed("labels", h("180300000200" "180202000000" "0f" "180f00000000"), h("02000080" "01000200" "03000400"))
    seed("cce-past-data", h("1e0100"), cce=40)
    seed("body-past-cce", h("1f0000"), cce=3)
    seed("array-too-large", h("40" + "00" * 7), h("ffffff"))
    seed("label-count-2-30", h("180d00000000"), h("ffffff3f"))
    seed("choose-65535", h("1904ffff0000"))
    seed("unknown-18", h("18440000"))
    seed("unknown-19", h("19030000"))
    seed("too-few-arguments", h("1e0100" "420304" "00"))
    seed("exp", h("0100000100"))

if __name__ == "__main__":
    main()
