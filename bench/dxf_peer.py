"""The peer of the DXF benchmark: ezdxf builds and saves the same drawing as
BM_PDxfWrite (two layers, LINES lines and TEXTS texts) and prints the seconds
that took, without the start of Python and the import of ezdxf.

usage: dxf_peer.py OUT.dxf LINES TEXTS"""
import sys
import time

import ezdxf

path, lines, texts = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
start = time.perf_counter()
doc = ezdxf.new("R12")
doc.layers.add("LINES", color=1)
doc.layers.add("TEXTS", color=3)
msp = doc.modelspace()
for i in range(lines):
    x, y = i % 1000 * 10.0, i // 1000 * 10.0
    msp.add_line((x, y, 0), (x + 7.5, y + 2.5, 0), dxfattribs={"layer": "LINES"})
for i in range(texts):
    msp.add_text("Text %d" % i, dxfattribs={"layer": "TEXTS", "height": 2.5,
                                           "insert": (i % 100 * 50.0, i // 100 * 20.0, 0)})
doc.saveas(path)
print(time.perf_counter() - start)
