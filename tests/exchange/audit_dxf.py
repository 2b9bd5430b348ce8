"""Opens a DXF file with ezdxf, audits it and checks its references.

Exit status 0 when the file reads, the auditor finds no error, every block the file defines has a
name of its own (not empty, not that of another block in any case) and every INSERT names a block
the file defines; 1 otherwise, with the findings on standard output. Layers that entities name
without a table entry are allowed: Release 12 readers create them.
"""
import sys

import ezdxf


def block_name_problems(path):
    """The block definitions as the file spells them: a reader keeps only one of two blocks of the
    same name, so the file itself is read, not what ezdxf makes of it."""
    with open(path, "rb") as f:
        lines = f.read().decode("cp1252").split("\r\n")
    pairs = list(zip(lines[0::2], lines[1::2]))
    problems = []
    seen = set()
    for i, (code, value) in enumerate(pairs):
        if code.strip() != "0" or value not in ("BLOCK", "INSERT"):
            continue
        names = [v for c, v in pairs[i + 1 : i + 4] if c.strip() == "2"]
        name = names[0] if names else ""
        if not name.strip():
            problems.append(f"{value} without a block name")
        elif value == "BLOCK":
            if name.upper() in seen:
                problems.append(f"block {name!r} defined twice")
            seen.add(name.upper())
    return problems


def main(path):
    try:
        doc = ezdxf.readfile(path)
    except (IOError, ezdxf.DXFStructureError) as error:
        print(f"cannot read {path}: {error}")
        return 1
    problems = block_name_problems(path)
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
