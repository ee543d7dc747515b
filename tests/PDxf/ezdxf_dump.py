"""Reads DXF files with ezdxf (recover mode, then an audit) and prints what it
found, one line per table entry, block and entity, in the form the dxflib
reader of the tests prints too. Problems the reader or the audit call errors
come first as "error CODE MESSAGE" lines, then what either of them fixed as
"fix CODE MESSAGE" lines.

usage: ezdxf_dump.py FILE, or with no argument a path per line of standard
input, each listing followed by the line "end of listing"."""
import sys

from ezdxf import recover
from ezdxf.audit import AuditError


def n(value):
    return "%g" % value


def point(p):
    return " ".join(n(c) for c in (p[0], p[1], p[2] if len(p) > 2 else 0))


def common(e):
    return "%s %s %s %d" % (e.dxftype(), e.dxf.layer, e.dxf.linetype, e.dxf.color)


def xdata(e):
    lines = []
    if not e.xdata:
        return lines
    for app, tags in e.xdata.data.items():
        groups = []
        for tag in tags[1:]:
            if tag.code in range(1010, 1014):
                for axis, value in enumerate(tag.value):
                    groups.append("%d=%s" % (tag.code + 10 * axis, n(value)))
            elif isinstance(tag.value, float):
                groups.append("%d=%s" % (tag.code, n(tag.value)))
            else:
                groups.append("%d=%s" % (tag.code, tag.value))
        lines.append("  xdata %s" % " ".join([app] + groups))
    return lines


def entity(e):
    kind = e.dxftype()
    d = e.dxf
    if kind == "LINE":
        line = "%s %s %s" % (common(e), point(d.start), point(d.end))
    elif kind == "CIRCLE":
        line = "%s %s %s" % (common(e), point(d.center), n(d.radius))
    elif kind == "ARC":
        line = "%s %s %s %s %s" % (common(e), point(d.center), n(d.radius), n(d.start_angle),
                                   n(d.end_angle))
    elif kind in ("SOLID", "3DFACE"):
        line = "%s %s" % (common(e), " ".join(point(d.get("vtx%d" % i)) for i in range(4)))
    elif kind == "TEXT":
        style = d.style if d.hasattr("style") else "STANDARD"
        line = '%s %s %s "%s" %s %d %d %s' % (common(e), point(d.insert), n(d.height), d.text,
                                            style, d.halign, d.valign, n(d.rotation))
    elif kind == "INSERT":
        line = "%s %s %s %s %s %s %s" % (common(e), d.name, point(d.insert), n(d.xscale),
                                         n(d.yscale), n(d.zscale), n(d.rotation))
    elif kind == "POLYLINE":
        line = "%s %d %d %d" % (common(e), d.flags, d.m_count, d.n_count)
    elif kind == "ATTDEF":
        line = '%s %s "%s" "%s" "%s" %d' % (common(e), point(d.insert), d.tag, d.text, d.prompt,
                                           d.flags)
    else:
        line = common(e)
    lines = [line] + xdata(e)
    if kind == "POLYLINE":
        for vertex in e.vertices:
            lines.append("  VERTEX %s" % point(vertex.dxf.location))
    return lines


def listing(path):
    try:
        doc, auditor = recover.readfile(path)
    except Exception as problem:  # a file ezdxf cannot take at all
        print("error %s" % problem)
        return
    audit = doc.audit()
    for error in auditor.errors + audit.errors:
        print("error %s %s" % (error.code, error.message))
    for fix in auditor.fixes + audit.fixes:
        # ezdxf 0.18 loses the owner of a block's polyline's SEQEND and then
        # deletes it, in files it writes itself too: not the file's fault.
        if fix.code != AuditError.INVALID_OWNER_HANDLE or "SEQEND" not in fix.message:
            print("fix %s %s" % (fix.code, fix.message))
    for ltype in doc.linetypes:
        if ltype.dxf.name not in ("ByBlock", "ByLayer"):
            tags = ltype.pattern_tags.tags if ltype.pattern_tags else []
            dashes = " ".join(n(tag.value) for tag in tags if tag.code == 49)
            print('linetype %s "%s" %s' % (ltype.dxf.name, ltype.dxf.description, dashes))
    for layer in doc.layers:
        if layer.dxf.name != "Defpoints":
            print("layer %s %d %s" % (layer.dxf.name, layer.dxf.color, layer.dxf.linetype))
    for style in doc.styles:
        if style.dxf.name != "Standard":  # made by ezdxf when the file has none
            print("style %s %s" % (style.dxf.name, style.dxf.font))
    for appid in doc.appids:
        print("appid %s" % appid.dxf.name)
    for block in doc.blocks:
        if block.name[0] not in "*$":
            print("block %s %s" % (block.name, point(block.block.dxf.base_point)))
            for e in block:
                print("\n".join("  " + line for line in entity(e)))
    for e in doc.modelspace():
        print("\n".join(entity(e)))


if len(sys.argv) > 1:
    listing(sys.argv[1])
else:
    for line in sys.stdin:
        listing(line.rstrip("\n"))
        print("end of listing", flush=True)
