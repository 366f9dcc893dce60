"""The program's side of the art's facts, written from the art scripts' own tables.

Each function returns a file's whole text; build.py writes them and, with
--check, compares them with the files in the tree (a CTest runs that check).
"""

import json

import laws
import layout
import scene

HEADER = "// Written by tools/art/build.py from tools/art/%s: change the source there and run it.\n"


def _float(v):
    return repr(float(v)) + "f"


def _names(values, indent="    ", width=100):
    """C string literals, wrapped at a line width."""
    lines, line = [], indent
    for v in values:
        item = json.dumps(v) + ","
        if len(line) + len(item) + 1 > width and line.strip():
            lines.append(line.rstrip())
            line = indent
        line += item + " "
    if line.strip():
        lines.append(line.rstrip())
    return "\n".join(lines)


def layout_table_cpp():
    rows = "\n".join("    { %s, %s, %s, %s, %s }," % ((json.dumps(name),) + tuple(_float(v) for v in vals))
                     for name, *vals in layout.ENTRIES)
    return (HEADER % "layout.py"
            + '#include "LayoutTable.h"\n\n'
              "namespace tarnwick\n{\n\n"
              "// Same names, order and values as the shipped manifest's \"layout\" (without\n"
              "// \"content\" and \"logo\"). Points, angles and lengths use the rect's slots.\n"
              "// Unsized, so that a row count other than layoutRowCount does not compile.\n"
              "const LayoutRow layoutTable[] = {\n"
            + rows + "\n};\n\n"
              "} // namespace tarnwick\n")


def art_names_h(layer_names):
    knobs = scene.KNOBS
    others = [n for n in layer_names if n not in knobs]
    plates = list(scene.SECTION)
    grips = [scene.SECTION[p][1] for p in plates]
    ins = [scene.SECTION[p][2] for p in plates]
    poses = list(scene.BLINK_CLOSED)
    named = set(knobs + others)
    rects = [name for name, *_ in layout.KIT_ENTRIES + layout.ENTRIES if name not in named]

    def array(name, values, comment):
        return ("// %s\ninline constexpr const char* %s[%d] = {\n%s\n};\n\n"
                % (comment, name, len(values), _names(values)))

    return (HEADER % "scene.py, layout.py and build.py"
            + "#pragma once\n\n"
              "// Every art name the editor and the kit draw, and the section parts' names,\n"
              "// as the art scripts make them. Layout rects use the same names.\n"
              "namespace tarnwick::art\n{\n\n"
            + array("knobNames", knobs, "Knob layers, in strip order.")
            + array("otherLayerNames", others, "Every other baked layer (panel, plates, lit layers, effects, logos, badge).")
            + array("plateNames", plates, "Plate art by section id (0 Drive, 1 Filters, 2 Gate, 3 EQ, 4 Comp).")
            + array("gripNames", grips, "Grip areas by section id.")
            + array("inLitNames", ins, "Lit In switches by section id.")
            + array("alienPoseNames", poses, "The alien's poses: rest, the blink frames, the two glances.")
            + "// Each layer by name, for code that draws or places one of them.\n"
              "namespace layers\n{\n"
            + "".join('inline constexpr const char* %s = "%s";\n' % (n, n) for n in knobs + others)
            + "} // namespace layers\n\n"
            + "// Every other layout entry by name: hit areas, pivots, windows, travels, angles.\n"
              "namespace rects\n{\n"
            + "".join('inline constexpr const char* %s = "%s";\n' % (n, n) for n in rects)
            + "} // namespace rects\n\n"
            + "} // namespace tarnwick::art\n")


def scale_laws_h():
    fader = laws.FADER
    low, unity, top = laws.LEVEL_NEEDLE["marksDb"]
    return (HEADER % "laws.json"
            + "#pragma once\n\n"
              "// Scale laws that the art draws and the program applies: the fader's travel\n"
              "// in dB and the two needles' turn. tools/art/laws.json says what each means.\n"
              "namespace tarnwick::laws\n{\n\n"
              "// Fader: 0 dB at the unity position; linear in dB up to topDb at the top,\n"
              "// 10^(dB / dbPerDecadeBelow) below, silent under floorDb.\n"
              "inline constexpr double faderUnityPosition = %r;\n"
              "inline constexpr double faderTopDb = %r;\n"
              "inline constexpr double faderDbPerDecadeBelow = %r;\n"
              "inline constexpr double faderFloorDb = %r;\n\n"
              "// Level needle: linear in amplitude between its marks at these levels in dB.\n"
              "inline constexpr float levelNeedleLowMarkDb = %s;\n"
              "inline constexpr float levelNeedleUnityMarkDb = %s;\n"
              "inline constexpr float levelNeedleEndMarkDb = %s;\n\n"
              "// Gain-reduction needle: square root of the reduction, full at this many dB.\n"
              "inline constexpr float grNeedleFullScaleDb = %s;\n\n"
              "} // namespace tarnwick::laws\n"
              % (float(fader["unityPosition"]), float(fader["topDb"]), float(fader["dbPerDecadeBelow"]),
                 float(fader["floorDb"]), _float(low), _float(unity), _float(top),
                 _float(laws.GR_NEEDLE["fullScaleDb"])))
