"""Opens a DXF file with ezdxf, audits it and checks its references.

Exit status 0 when the file reads, the auditor finds no error and every INSERT names a block the
file defines; 1 otherwise, with the findings on standard output. Layers that entities name without
a table entry are allowed: Release 12 readers create them.
"""
import sys

import ezdxf


def main(path):
    try:
        doc = ezdxf.readfile(path)
    except (IOError, ezdxf.DXFStructureError) as error:
        print(f"cannot read {path}: {error}")
        return 1
    problems = []
    # References first: the auditor repairs a file by removing what it cannot resolve.
    blocks = {block.name.upper() for block in doc.blocks}
    layouts = [doc.modelspace()] + [block for block in doc.blocks]
    for layout in layouts:
        for insert in layout.query("INSERT"):
            if insert.dxf.name.upper() not in blocks:
                problems.append(f"INSERT of undefined block {insert.dxf.name!r}")
    auditor = doc.audit()
    for error in auditor.errors:
        problems.append(f"audit: {error.message}")
    for fix in auditor.fixes:
        if "block" in fix.message.lower() and "layer" not in fix.message.lower():
            problems.append(f"audit repaired: {fix.message}")
    for problem in dict.fromkeys(problems):
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
