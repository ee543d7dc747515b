"""The Python side of the operating-point benchmark: POINTS operating points
of one device through velkora.FlowData, the flows as in
BM_OperatingPoints10k; prints the seconds they took, without the start of
Python and the import of the package.

usage: python_operating_points.py CATALOGUE CODE POINTS"""
import sys
import time

import velkora

catalogue_path, code, points = sys.argv[1], sys.argv[2], int(sys.argv[3])
with velkora.Catalogue(catalogue_path) as catalogue:
    device = catalogue.flow_data(code)
flows = [40.0 + 160.0 * (i % 1000) / 1000.0 for i in range(points)]
start = time.perf_counter()
for flow in flows:
    device.operating_point(flow)
print(time.perf_counter() - start)
