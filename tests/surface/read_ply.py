#!/usr/bin/env python3
"""Reads a binary little-endian PLY file on its own and prints what it holds, so a test can
compare it with what the writer was given. Output lines:
  vertices N
  faces M
  v X Y Z R G B      (one per vertex)
  f I J K            (one per face)
With --summary only the two count lines, after checking that every face index names a vertex.
Exits non-zero with a message when the file is not a PLY file it understands."""
import struct
import sys

SIZES = {"char": "b", "uchar": "B", "short": "h", "ushort": "H", "int": "i", "uint": "I",
         "float": "f", "double": "d", "int8": "b", "uint8": "B", "int32": "i", "uint32": "I",
         "float32": "f", "float64": "d"}


def main(path, summary):
    data = open(path, "rb").read()
    end = data.index(b"end_header\n") + len(b"end_header\n")
    header = data[:end].decode("ascii").splitlines()
    if header[0] != "ply" or header[1] != "format binary_little_endian 1.0":
        sys.exit("not a binary little-endian PLY file")
    elements = []
    for line in header[2:]:
        words = line.split()
        if words[0] == "element":
            elements.append((words[1], int(words[2]), []))
        elif words[0] == "property":
            elements[-1][2].append(words[1:])
    offset = end
    out = []
    vertices = 0
    for name, count, properties in elements:
        out.append(("vertices" if name == "vertex" else "faces" if name == "face" else name)
                   + " " + str(count))
        if name == "vertex":
            vertices = count
        for _ in range(count):
            values = []
            for prop in properties:
                if prop[0] == "list":
                    (n,) = struct.unpack_from("<" + SIZES[prop[1]], data, offset)
                    offset += struct.calcsize(SIZES[prop[1]])
                    fmt = "<" + SIZES[prop[2]] * n
                    values.extend(struct.unpack_from(fmt, data, offset))
                    offset += struct.calcsize(fmt)
                else:
                    fmt = "<" + SIZES[prop[0]]
                    values.extend(struct.unpack_from(fmt, data, offset))
                    offset += struct.calcsize(fmt)
            if name == "face" and any(not 0 <= v < vertices for v in values):
                sys.exit("face index out of range")
            if not summary:
                tag = "v" if name == "vertex" else "f"
                out.append(tag + " " + " ".join(repr(v) for v in values))
    if offset != len(data):
        sys.exit("%d bytes left after the last element" % (len(data) - offset))
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[-1], "--summary" in sys.argv[1:-1])
