"""The rack, drawn part by part on the design canvas.

Each function returns SVG in design pixels. Plates are built from named parts
so that an emblem's moving pieces can be left out: the plate art paints every
emblem at rest, and an "Under" layer is the same plate with the moving pieces
taken away, cut out at the Under's rect.
"""

import math

from draw import (AMBER, BAY, CREAM, CREAM_DIM, EMBER, FONT, FONT_NARROW, SKIN_LINE, bevel_rect,
                  f, knob, knob_scale, label, lens, lit_lens, polar, recess, screw)
from laws import fader_position, gr_needle_fraction, level_needle_angle
from layout import DESIGN, centre, point, rect

KNOBS = ["knobInput", "knobDrive", "knobHpf", "knobLpf",
         "knobGateThresh", "knobGateRange", "knobGateAttack", "knobGateHold", "knobGateRelease",
         "knobEqLowGain", "knobEqLoMidGain", "knobEqHiMidGain", "knobEqHighGain",
         "knobEqLowFreq", "knobEqLoMidFreq", "knobEqHiMidFreq", "knobEqHighFreq",
         "knobCompThresh", "knobCompRatio", "knobCompAttack", "knobCompRelease", "knobCompMakeup"]
WARM_KNOBS = {"knobInput", "knobDrive"}

# ---------------------------------------------------------------- the alien

HEAD = ("M97 86 C89 54 92 24 106 15 C140 8 296 7 327 13 "
        "C347 18 355 52 347 86 Z")
EYES = [(189.0, 46.0), (259.0, 45.0)]
EYE_RX, EYE_RY = 17.0, 14.5

BLINK_CLOSED = {"alienRest": 0.0, "alienBlink1": 0.3, "alienBlink2": 0.6, "alienBlink3": 0.85,
                "alienBlink4": 1.0, "alienGlanceLeft": 0.12, "alienGlanceRight": 0.12}
GLANCE = {"alienGlanceLeft": -7.5, "alienGlanceRight": 7.5}


def _eye(i, cx, cy, closed, look):
    clip = "eyeClip%d" % i
    out = ['<clipPath id="%s"><ellipse cx="%s" cy="%s" rx="%s" ry="%s"/></clipPath>'
           % (clip, f(cx), f(cy), f(EYE_RX), f(EYE_RY))]
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" fill-opacity="0.5"/>'
               % (f(cx), f(cy + 1.2), f(EYE_RX + 2.2), f(EYE_RY + 2.2), SKIN_LINE))
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#eyeWhite)"/>'
               % (f(cx), f(cy), f(EYE_RX), f(EYE_RY)))
    out.append('<g clip-path="url(#%s)">' % clip)
    px = cx + look
    out.append('<circle cx="%s" cy="%s" r="9" fill="url(#iris)"/>' % (f(px), f(cy + 1)))
    out.append('<circle cx="%s" cy="%s" r="4.2" fill="#050403"/>' % (f(px), f(cy + 1)))
    out.append('<circle cx="%s" cy="%s" r="2.3" fill="#fff" fill-opacity="0.9"/>' % (f(px - 3), f(cy - 2.5)))
    out.append('<circle cx="%s" cy="%s" r="1.1" fill="#fff" fill-opacity="0.7"/>' % (f(px + 3), f(cy + 4)))
    if closed > 0:
        top = cy - EYE_RY - 1
        edge = top + (2 * EYE_RY + 2) * closed
        out.append('<path d="M%s %s H%s V%s Q%s %s %s %s Z" fill="url(#skin)"/>'
                   % (f(cx - EYE_RX - 1), f(top), f(cx + EYE_RX + 1), f(edge - 2),
                      f(cx), f(edge + 3), f(cx - EYE_RX - 1), f(edge - 2)))
        out.append('<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="1.4"/>'
                   % (f(cx - EYE_RX - 1), f(edge - 2), f(cx), f(edge + 3), f(cx + EYE_RX + 1),
                      f(edge - 2), SKIN_LINE))
    out.append('</g>')
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="1.3"/>'
               % (f(cx), f(cy), f(EYE_RX), f(EYE_RY), SKIN_LINE))
    return "".join(out)


def _hand(cx, y, shadow):
    """A paw laid over the rack's top edge, fingers hanging down the front."""
    out = []
    if shadow:
        out.append('<path d="M%s %s Q%s %s %s %s Q%s %s %s %s Z" fill="#000" fill-opacity="0.35" filter="url(#soft)"/>'
                   % (f(cx - 13), f(y), f(cx - 13), f(y - 11), f(cx), f(y - 11), f(cx + 13), f(y - 11), f(cx + 13), f(y)))
    out.append('<path d="M%s %s Q%s %s %s %s Q%s %s %s %s Z" fill="url(#skin)" stroke="%s" stroke-width="1.1"/>'
               % (f(cx - 12), f(y + 0.5), f(cx - 12.5), f(y - 12), f(cx), f(y - 12), f(cx + 12.5), f(y - 12),
                  f(cx + 12), f(y + 0.5), SKIN_LINE))
    out.append('<path d="M%s %s V%s M%s %s V%s" stroke="%s" stroke-width="1" stroke-linecap="round"/>'
               % (f(cx - 4), f(y - 5), f(y), f(cx + 4), f(y - 5), f(y), SKIN_LINE))
    out.append('<path d="M%s %s Q%s %s %s %s" fill="none" stroke="#d4ecd6" stroke-opacity="0.4" stroke-width="1.2"/>'
               % (f(cx - 8), f(y - 9), f(cx), f(y - 11.5), f(cx + 8), f(y - 9)))
    return "".join(out)


def alien(pose="alienRest", shadow=False):
    """The figure in one pose. Only the panel casts its shadow: a pose layer is
    drawn over the panel's figure and must not darken the rack round it again."""
    closed = BLINK_CLOSED[pose]
    look = GLANCE.get(pose, 0.0)
    out = []
    if shadow:
        out.append('<path d="%s" fill="#000" fill-opacity="0.45" transform="translate(0 2)" filter="url(#soft)"/>'
                   % HEAD)
    out.append('<path d="%s" fill="url(#skin)" stroke="%s" stroke-width="1.5"/>' % (HEAD, SKIN_LINE))
    # Freckles and a soft crown light; all fixed, so every pose matches.
    for (x, y, rx, ry) in [(128, 40, 5, 3.5), (140, 56, 3, 2.2), (120, 62, 3.6, 2.4),
                           (300, 36, 4.5, 3.2), (318, 55, 3.2, 2.3), (290, 60, 2.6, 1.9),
                           (224, 22, 6, 3), (206, 18, 2.6, 1.6), (244, 17, 2.4, 1.5)]:
        out.append('<ellipse cx="%d" cy="%d" rx="%s" ry="%s" fill="#3d6652" fill-opacity="0.55"/>'
                   % (x, y, f(rx), f(ry)))
    out.append('<path d="M126 20 C170 10 270 9 310 16" fill="none" stroke="#d4ecd6" '
               'stroke-opacity="0.35" stroke-width="3" stroke-linecap="round"/>')
    for i, (cx, cy) in enumerate(EYES):
        out.append(_eye(i, cx, cy, closed, look))
    # Brows and a small content mouth.
    out.append('<path d="M174 27 Q189 22 204 27 M244 26 Q259 21 274 26" fill="none" stroke="%s" '
               'stroke-width="1.6" stroke-linecap="round" stroke-opacity="0.7"/>' % SKIN_LINE)
    out.append('<path d="M212 68 Q224 75 236 68" fill="none" stroke="%s" stroke-width="1.6" '
               'stroke-linecap="round"/>' % SKIN_LINE)
    out.append('<ellipse cx="166" cy="66" rx="7" ry="3.5" fill="#d98a6a" fill-opacity="0.35"/>'
               '<ellipse cx="282" cy="65" rx="7" ry="3.5" fill="#d98a6a" fill-opacity="0.35"/>')
    out.append(_hand(142, 86, shadow))
    out.append(_hand(304, 86, shadow))
    return "".join(out)


def feeler(side):
    """A feeler, fading in from its root so the joint with the head never shows."""
    px, py = point("feeler%sPivot" % side)
    # The tips sit low enough that the ball stays 2 px below the canvas's top
    # edge at the widest sway (5.8 degrees either way about the pivot).
    if side == "L":
        c1, c2, tip = (100, 9), (83, 14), (67.5, 11)
    else:
        c1, c2, tip = (329, 7), (345, 12.5), (358, 10.5)
    gid = "feelerFade" + side
    ux, uy = tip[0] - px, tip[1] - py
    n = math.hypot(ux, uy)
    gx, gy = px + ux / n * 9, py + uy / n * 9
    out = ['<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">'
           '<stop offset="0" stop-color="#6e9a80" stop-opacity="0"/>'
           '<stop offset="1" stop-color="#6e9a80" stop-opacity="1"/></linearGradient>'
           % (gid, f(px), f(py), f(gx), f(gy))]
    out.append('<linearGradient id="%sLine" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">'
               '<stop offset="0" stop-color="%s" stop-opacity="0"/>'
               '<stop offset="1" stop-color="%s" stop-opacity="1"/></linearGradient>'
               % (gid, f(px), f(py), f(gx), f(gy), SKIN_LINE, SKIN_LINE))
    d = "M%s %s C%s %s %s %s %s %s" % (f(px), f(py), f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]),
                                        f(tip[0]), f(tip[1]))
    out.append('<path d="%s" fill="none" stroke="url(#%sLine)" stroke-width="4.2" stroke-linecap="round"/>' % (d, gid))
    out.append('<path d="%s" fill="none" stroke="url(#%s)" stroke-width="2.4" stroke-linecap="round"/>' % (d, gid))
    out.append('<circle cx="%s" cy="%s" r="3.6" fill="url(#tipGlow)" stroke="%s" stroke-width="0.9"/>'
               % (f(tip[0]), f(tip[1]), SKIN_LINE))
    out.append('<circle cx="%s" cy="%s" r="1" fill="#fff" fill-opacity="0.8"/>' % (f(tip[0] - 1), f(tip[1] - 1.2)))
    return "".join(out)


# ---------------------------------------------------------------- plate parts

def grip(name):
    x, y, w, h = rect(name)
    out = [recess(x, y, w, h, 4, fill="#121110")]
    n = int((h - 8) // 4.2)
    top = y + (h - (n - 1) * 4.2) / 2
    for i in range(n):
        yy = top + i * 4.2
        out.append('<rect x="%s" y="%s" width="%s" height="1.9" rx="0.95" fill="#4a443e"/>'
                   '<rect x="%s" y="%s" width="%s" height="0.7" rx="0.35" fill="#7a7067" fill-opacity="0.7"/>'
                   % (f(x + 4), f(yy - 0.95), f(w - 8), f(x + 4.5), f(yy - 0.95), f(w - 9)))
    return "".join(out)


def in_switch(name):
    x, y, w, h = rect(name)
    cx, cy = x + w / 2, y + h / 2
    r = min(w, h) * 0.24
    return (bevel_rect(x + 2, y + 2, w - 4, h - 4, 3, "url(#buttonCap)") + lens(cx, cy, r))


def in_switch_lit(name):
    x, y, w, h = rect(name)
    cx, cy = x + w / 2, y + h / 2
    r = min(w, h) * 0.24
    return lit_lens(cx, cy, r, min(w, h) / 2)


def stage_button(name, numeral):
    x, y, w, h = rect(name)
    cx, cy = x + w / 2, y + h / 2
    r = min(w, h) / 2 - 2.5
    return ('<circle cx="%s" cy="%s" r="%s" fill="#000" fill-opacity="0.6"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="url(#buttonCap)" stroke="#0a0908" stroke-width="0.8"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#6a6157" stroke-opacity="0.5" stroke-width="0.6"/>'
            % (f(cx), f(cy + 0.8), f(r + 1), f(cx), f(cy), f(r), f(cx), f(cy), f(r - 1.2))
            + label(cx, cy + 3.6, numeral, 10, fill=CREAM_DIM, family=FONT))


def stage_button_lit(name, numeral):
    x, y, w, h = rect(name)
    cx, cy = x + w / 2, y + h / 2
    r = min(w, h) / 2 - 2.5
    return ('<circle cx="%s" cy="%s" r="%s" fill="url(#halo)"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="1.3" stroke-opacity="0.9"/>'
            '<text x="%s" y="%s" font-family="%s" font-weight="bold" font-size="10" text-anchor="middle" '
            'fill="#ffd27a" filter="url(#soft)">%s</text>'
            '<text x="%s" y="%s" font-family="%s" font-weight="bold" font-size="10" text-anchor="middle" '
            'fill="#fff4d6">%s</text>'
            % (f(cx), f(cy), f(min(w, h) / 2), f(cx), f(cy), f(r - 0.6), AMBER,
               f(cx), f(cy + 3.6), FONT, numeral, f(cx), f(cy + 3.6), FONT, numeral))


def bell_glyph(cx, cy, s, stroke):
    return ('<path d="M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s" fill="none" stroke="%s" '
            'stroke-width="1.2" stroke-linecap="round"/>'
            % (f(cx - s), f(cy + s * 0.45), f(cx - s * 0.45), f(cy + s * 0.45), f(cx - s * 0.35),
               f(cy - s * 0.55), f(cx), f(cy - s * 0.55), f(cx + s * 0.35), f(cy - s * 0.55),
               f(cx + s * 0.45), f(cy + s * 0.45), f(cx + s), f(cy + s * 0.45), stroke))


def bell_button(name, pressed):
    x, y, w, h = rect(name)
    cx, cy = x + w / 2, y + h / 2
    if pressed:
        return ('<rect x="%s" y="%s" width="%s" height="%s" rx="3" fill="url(#buttonPressed)" '
                'stroke="#050404" stroke-width="0.9"/>'
                '<path d="M%s %s H%s" stroke="#000" stroke-opacity="0.8" stroke-width="1.6"/>'
                % (f(x + 3), f(y + 3), f(w - 6), f(h - 6), f(x + 5), f(y + 4.2), f(x + w - 5))
                + bell_glyph(cx, cy + 1.4, 7, CREAM_DIM))
    return (bevel_rect(x + 3, y + 3, w - 6, h - 6, 3, "url(#buttonCap)") + bell_glyph(cx, cy, 7, CREAM))


def bell_lamp(name):
    cx, cy = centre(name)
    return lens(cx, cy, 6.5)


def gate_led(name):
    cx, cy = centre(name)
    return lens(cx, cy, 7, fill="url(#redLens)")


def auto_button(name):
    x, y, w, h = rect(name)
    cx = x + w / 2
    return (bevel_rect(x + 2, y + 2, w - 4, h - 4, 3, "url(#buttonCap)") + lens(cx, y + 12.5, 5.5)
            + label(cx, y + h - 6.5, "AUTO", 6.5))


def auto_button_lit(name):
    x, y, w, h = rect(name)
    cx = x + w / 2
    return (lit_lens(cx, y + 12.5, 5.5, 14)
            + '<text x="%s" y="%s" font-family="%s" font-weight="bold" font-size="6.5" text-anchor="middle" '
              'letter-spacing="0.6" fill="#ffd9a0">AUTO</text>' % (f(cx), f(y + h - 6.5), FONT_NARROW))


def jewel(name, lit):
    cx, cy = centre(name)
    r = 10.5
    pts = []
    for i in range(8):
        pts.append(polar(cx, cy, r, i * 45 + 22.5))
    out = []
    if lit:
        out.append('<circle cx="%s" cy="%s" r="25" fill="url(#redHalo)"/>' % (f(cx), f(cy)))
    else:
        # Hex bezel round the jewel.
        hexp = " ".join("%s,%s" % (f(px), f(py)) for px, py in [polar(cx, cy, 16, a) for a in range(0, 360, 60)])
        out.append('<polygon points="%s" fill="url(#screwHead)" stroke="#0a0908" stroke-width="0.8" '
                   'transform="translate(0 0.8)" fill-opacity="0.5"/>' % hexp)
        out.append('<polygon points="%s" fill="url(#screwHead)" stroke="#0a0908" stroke-width="0.8"/>' % hexp)
    base = "url(#redLit)" if lit else "url(#redLens)"
    out.append('<polygon points="%s" fill="%s" stroke="#1a0503" stroke-width="0.6"/>'
               % (" ".join("%s,%s" % (f(px), f(py)) for px, py in pts), base))
    for i in range(8):
        a, b = pts[i], pts[(i + 1) % 8]
        shade = ("#fff", 0.28 if lit else 0.1) if i in (6, 7, 0) else ("#000", 0.12 if lit else 0.3)
        out.append('<polygon points="%s,%s %s,%s %s,%s" fill="%s" fill-opacity="%s"/>'
                   % (f(a[0]), f(a[1]), f(b[0]), f(b[1]), f(cx), f(cy), shade[0], f(shade[1])))
    out.append('<circle cx="%s" cy="%s" r="3.6" fill="%s" fill-opacity="%s"/>'
               % (f(cx), f(cy), "#fff8e8" if lit else "#7a2a1a", "0.9" if lit else "0.6"))
    return "".join(out)


# Emblems: brass inlay, outlined in black, the same on every plate.
BRASS_LINE = "#1a120a"


def pot_body():
    px, py = point("logoBrazzleLidPivot")
    return ('<path d="M%s %s H%s L%s %s Q%s %s %s %s H%s Q%s %s %s %s Z" fill="url(#brass)" '
            'stroke="%s" stroke-width="1.1"/>'
            % (f(px - 22), f(py + 1), f(px + 22), f(px + 20), f(py + 22), f(px + 19), f(py + 30),
               f(px + 10), f(py + 30), f(px - 10), f(px - 19), f(py + 30), f(px - 20), f(py + 22),
               BRASS_LINE)
            + '<path d="M%s %s q-7 1 -6 7 q1 4 6 3 M%s %s q7 1 6 7 q-1 4 -6 3" fill="none" stroke="%s" '
              'stroke-width="2.6"/>' % (f(px - 21), f(py + 6), f(px + 21), f(py + 6), BRASS_LINE)
            + '<path d="M%s %s q-7 1 -6 7 q1 4 6 3 M%s %s q7 1 6 7 q-1 4 -6 3" fill="none" stroke="#c99a55" '
              'stroke-width="1.2"/>' % (f(px - 21), f(py + 6), f(px + 21), f(py + 6))
            + '<path d="M%s %s H%s" stroke="#fff" stroke-opacity="0.35" stroke-width="1"/>'
              % (f(px - 18), f(py + 4), f(px + 18))
            + '<path d="M%s %s l-3 7 M%s %s l3 7" stroke="%s" stroke-width="2" stroke-linecap="round"/>'
              % (f(px - 12), f(py + 30), f(px + 12), f(py + 30), BRASS_LINE))


def pot_lid():
    x, y, w, h = rect("logoBrazzleLid")
    px, py = point("logoBrazzleLidPivot")
    return ('<path d="M%s %s Q%s %s %s %s Q%s %s %s %s Z" fill="url(#brass)" stroke="%s" stroke-width="1.1"/>'
            % (f(x + 1), f(py - 0.5), f(x + 4), f(y + 5), f(px), f(y + 4.5), f(x + w - 4), f(y + 5),
               f(x + w - 1), f(py - 0.5), BRASS_LINE)
            + '<rect x="%s" y="%s" width="%s" height="2.6" rx="1.3" fill="url(#brass)" stroke="%s" stroke-width="0.9"/>'
              % (f(x + 0.8), f(py - 2.6), f(w - 1.6), BRASS_LINE)
            + '<ellipse cx="%s" cy="%s" rx="3.2" ry="2.4" fill="url(#brass)" stroke="%s" stroke-width="1"/>'
              % (f(px), f(y + 3), BRASS_LINE)
            + '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="#fff" stroke-opacity="0.4" stroke-width="0.9"/>'
              % (f(x + 8), f(y + 8.5), f(px - 4), f(y + 5.6), f(px + 6), f(y + 6.2)))


def sieve():
    px, py = point("logoSievePivot")
    cx, top = px + 4, 311.5
    out = ['<clipPath id="sieveBowl"><path d="M%s %s A22 20 0 0 0 %s %s Z"/></clipPath>'
           % (f(cx - 22), f(top), f(cx + 22), f(top))]
    out.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="4" stroke-linecap="round"/>'
               '<path d="M%s %s L%s %s" stroke="url(#brass)" stroke-width="2.2" stroke-linecap="round"/>'
               % (f(cx + 20), f(top + 1), f(401), f(304), BRASS_LINE, f(cx + 20), f(top + 1), f(401), f(304)))
    out.append('<circle cx="400" cy="304.3" r="2.6" fill="none" stroke="%s" stroke-width="2.6"/>'
               '<circle cx="400" cy="304.3" r="2.6" fill="none" stroke="#c99a55" stroke-width="1.1"/>' % BRASS_LINE)
    out.append('<path d="M%s %s A22 20 0 0 0 %s %s Z" fill="#1a140e"/>' % (f(cx - 22), f(top), f(cx + 22), f(top)))
    mesh = []
    for i in range(-20, 22, 4):
        mesh.append("M%s %s l12 22 M%s %s l-12 22" % (f(cx + i - 6), f(top), f(cx + i + 6), f(top)))
    out.append('<g clip-path="url(#sieveBowl)"><path d="%s" stroke="#c99a55" stroke-width="0.8"/></g>'
               % " ".join(mesh))
    out.append('<path d="M%s %s A22 20 0 0 0 %s %s" fill="none" stroke="%s" stroke-width="2.8"/>'
               '<path d="M%s %s A22 20 0 0 0 %s %s" fill="none" stroke="url(#brass)" stroke-width="1.3"/>'
               % (f(cx - 22), f(top), f(cx + 22), f(top), BRASS_LINE,
                  f(cx - 22), f(top), f(cx + 22), f(top)))
    out.append('<rect x="%s" y="%s" width="47" height="3.4" rx="1.7" fill="url(#brass)" stroke="%s" stroke-width="1"/>'
               % (f(cx - 23.5), f(top - 2.2), BRASS_LINE))
    return "".join(out)


def sieve_grains():
    """What falls through the sieve, painted on the plate under it."""
    out = []
    for (x, y, r) in [(348, 339, 1.1), (356, 343, 0.9), (362, 338, 1.0), (352, 348, 0.8),
                      (366, 346, 0.8), (343, 345, 0.7), (358, 352, 0.7)]:
        out.append('<circle cx="%s" cy="%s" r="%s" fill="#c99a55" stroke="%s" stroke-width="0.4"/>'
                   % (f(x), f(y), f(r), BRASS_LINE))
    return "".join(out)


def toll_arm():
    px, py = point("logoTollArmPivot")
    tip = (564.0, 393.0)
    ang = math.degrees(math.atan2(tip[1] - py, tip[0] - px))
    length = math.hypot(tip[0] - px, tip[1] - py)
    out = ['<g transform="translate(%s %s) rotate(%s)">' % (f(px), f(py), f(ang))]
    out.append('<rect x="-1" y="-2.6" width="%s" height="5.2" rx="2" fill="#f1e6d2" stroke="%s" stroke-width="1"/>'
               % (f(length), BRASS_LINE))
    for i in range(6):
        out.append('<rect x="%s" y="-2.1" width="4" height="4.2" fill="#c8321c"/>' % f(6 + i * 8))
    out.append('<circle cx="%s" cy="0" r="1.6" fill="%s"/>' % (f(length - 3), AMBER))
    out.append('</g>')
    out.append('<circle cx="%s" cy="%s" r="3.1" fill="url(#brass)" stroke="%s" stroke-width="0.9"/>'
               '<circle cx="%s" cy="%s" r="1" fill="%s"/>' % (f(px), f(py), BRASS_LINE, f(px), f(py), BRASS_LINE))
    return "".join(out)


def toll_base():
    x, y, w, h = rect("logoTollArmBase")
    px, py = point("logoTollArmPivot")
    ry = py + point("logoTollArmRest")[1]
    return ('<rect x="%s" y="%s" width="6" height="%s" rx="1" fill="url(#brass)" stroke="%s" stroke-width="1"/>'
            % (f(px - 3), f(ry + 2), f(y + h - 1.5 - ry - 2), BRASS_LINE)
            + '<rect x="%s" y="%s" width="%s" height="2.2" rx="1" fill="url(#brass)" stroke="%s" stroke-width="0.9"/>'
              % (f(x + 0.8), f(y + h - 3), f(w - 1.6), BRASS_LINE)
            + '<rect x="%s" y="%s" width="3" height="8" fill="url(#brass)" stroke="%s" stroke-width="0.9"/>'
              % (f(x + w - 8), f(y + h - 10.5), BRASS_LINE)
            + '<path d="M%s %s l-2.6 -3 M%s %s l2.6 -3" stroke="%s" stroke-width="1.2"/>'
              % (f(x + w - 6.5), f(y + h - 10.5), f(x + w - 6.5), f(y + h - 10.5), BRASS_LINE))


def vice_screw():
    """The screw between the body and the hub; it never moves."""
    hx, hy = point("logoViceHubPivot")
    return ('<rect x="205" y="%s" width="%s" height="4.6" fill="#8f8577" stroke="%s" stroke-width="0.9"/>'
            % (f(hy - 2.3), f(hx - 205), BRASS_LINE)
            + "".join('<path d="M%s %s l1.4 4.6" stroke="%s" stroke-width="0.6"/>'
                      % (f(206.5 + i * 2.4), f(hy - 2.3), BRASS_LINE) for i in range(int((hx - 208) / 2.4))))


def vice_body():
    x, y, w, h = rect("logoViceBody")
    part = ('<rect x="%s" y="%s" width="%s" height="%s" rx="1.2" fill="url(#brass)" stroke="%s" '
            'stroke-width="1.1"/>')
    out = [part % (f(x + 6), f(y + 6), f(18), f(h - 11), BRASS_LINE),          # fixed jaw
           part % (f(x + 34), f(y + 6), f(18), f(22), BRASS_LINE),             # moving jaw
           part % (f(x + 34), f(y + 18), f(w - 38), f(14), BRASS_LINE),        # slide to the screw
           part % (f(x + 1), f(y + h - 7), f(w - 10), f(5), BRASS_LINE)]       # foot
    out.append('<rect x="%s" y="%s" width="10" height="9" fill="#d8c7a8" stroke="%s" stroke-width="1"/>'
               % (f(x + 24), f(y + 2), BRASS_LINE))                          # the work held
    for jx in (x + 21, x + 34):
        out.append('<path d="M%s %s V%s" stroke="%s" stroke-width="0.6"/>' % (f(jx + 1.5), f(y + 7), f(y + 16), BRASS_LINE))
    out.append('<path d="M%s %s H%s M%s %s H%s" stroke="#fff" stroke-opacity="0.4" stroke-width="0.8"/>'
               % (f(x + 8), f(y + 8), f(x + 22), f(x + 36), f(y + 8), f(x + 50)))
    out.append('<path d="M%s %s H%s" stroke="%s" stroke-width="0.6"/>' % (f(x + 54), f(y + 25), f(x + w - 6), BRASS_LINE))
    return "".join(out)


def vice_handle():
    x, y, w, h = rect("logoViceHandle")
    hx, hy = point("logoViceHandlePivot")
    kx, ky = point("logoViceKnobPivot")
    return ('<rect x="%s" y="%s" width="4" height="%s" rx="1.5" fill="#a89e90" stroke="%s" stroke-width="1"/>'
            % (f(hx - 2), f(y), f(ky - 4 - y), BRASS_LINE))


def vice_knob():
    kx, ky = point("logoViceKnobPivot")
    return ('<circle cx="%s" cy="%s" r="5.6" fill="url(#brass)" stroke="%s" stroke-width="1.1"/>'
            '<circle cx="%s" cy="%s" r="1.6" fill="#fff" fill-opacity="0.45"/>'
            % (f(kx), f(ky), BRASS_LINE, f(kx - 1.8), f(ky - 1.8)))


def vice_hub():
    hx, hy = point("logoViceHubPivot")
    return ('<circle cx="%s" cy="%s" r="7.2" fill="url(#brass)" stroke="%s" stroke-width="1.1"/>'
            '<circle cx="%s" cy="%s" r="2.6" fill="#2a1d10" stroke="%s" stroke-width="0.6"/>'
            % (f(hx), f(hy), BRASS_LINE, f(hx), f(hy), BRASS_LINE))


# The tilt emblem: a small gymnast and its high bar. Poses are drawn in their
# own frame, anchored at their anchor point.
BAR_Y = 574.4
BAR_X0, BAR_X1 = 90.0, 114.0


def high_bar():
    return ('<path d="M%s %s V590 M%s %s V590" stroke="%s" stroke-width="2.6"/>'
            '<path d="M%s %s V590 M%s %s V590" stroke="url(#brass)" stroke-width="1.2"/>'
            '<path d="M%s %s H%s" stroke="%s" stroke-width="2.2" stroke-linecap="round"/>'
            '<path d="M%s %s H%s" stroke="#e6c27f" stroke-width="0.9" stroke-linecap="round"/>'
            '<path d="M86 590.5 H118" stroke="%s" stroke-width="1.4"/>'
            % (f(BAR_X0 + 1), f(BAR_Y), f(BAR_X1 - 1), f(BAR_Y), BRASS_LINE,
               f(BAR_X0 + 1), f(BAR_Y), f(BAR_X1 - 1), f(BAR_Y),
               f(BAR_X0), f(BAR_Y), f(BAR_X1), BRASS_LINE, f(BAR_X0), f(BAR_Y), f(BAR_X1), BRASS_LINE))


def _limb(points, width=1.5):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="%s" fill="none" stroke="#e6c27f" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, BRASS_LINE, f(width + 1.0), d, f(width)))


def _head(x, y, r=2.3):
    return ('<circle cx="%s" cy="%s" r="%s" fill="#9cc2a3" stroke="%s" stroke-width="0.8"/>'
            % (f(x), f(y), f(r), BRASS_LINE))


def gymnast(pose):
    """One pose of the little gymnast, in design pixels at its own rect."""
    if pose == "rest":
        ax, ay = point("logoTiltFigurePivot")
        return (_limb([(ax - 2, ay), (ax, ay - 5), (ax + 2, ay)]) + _limb([(ax, ay - 5), (ax, ay - 9.5)], 1.8)
                + _limb([(ax - 3.2, ay - 13.5), (ax, ay - 9), (ax + 3.2, ay - 13.5)], 1.1) + _head(ax, ay - 11.6))
    x, y, w, h = rect("logoTiltPose" + pose)
    ax, ay = point("logoTiltPose%sAnchor" % pose)
    if pose == "B":      # crouched, about to spring
        return (_limb([(ax - 2.6, ay), (ax - 3.4, ay - 3), (ax - 0.5, ay - 4.4)]) +
                _limb([(ax + 2.6, ay), (ax + 1.8, ay - 3), (ax - 0.5, ay - 4.4)]) +
                _limb([(ax - 0.5, ay - 4.4), (ax + 1.5, ay - 6.8)], 1.8) +
                _limb([(ax + 1.5, ay - 6.8), (ax + 4.8, ay - 5.4)], 1.1) + _head(ax + 2.4, ay - 7.6, 2.0))
    if pose == "C":      # in flight, stretched out
        cy = ay - 1
        return (_limb([(x + 1.2, cy + 1.2), (ax, cy), (x + w - 3.8, cy - 1.2)], 1.6) +
                _limb([(ax + 1.2, cy - 0.3), (x + w - 2.2, cy - 3.4)], 1.0) + _head(x + w - 2.4, cy - 1.2, 2.0))
    if pose == "D":      # hanging from the bar by its hands
        return (_limb([(ax - 1.2, ay + 0.6), (ax, ay + 3.5), (ax + 1.2, ay + 0.6)], 1.0) + _head(ax, ay + 5.1, 2.0) +
                _limb([(ax, ay + 7), (ax, ay + 10)], 1.7) + _limb([(ax, ay + 10), (ax - 0.8, ay + 13), (ax, ay + 13),
                                                               (ax + 0.8, ay + 10)], 1.0))
    if pose == "E":      # sitting on the bar, legs hanging
        return (_limb([(ax - 2.4, ay - 0.3), (ax - 1.8, ay + 2.4), (ax - 3.0, ay + 4.6)], 1.2) +
                _limb([(ax - 0.5, ay - 0.3), (ax, ay - 5)], 1.8) + _limb([(ax, ay - 4.3), (ax + 2.6, ay - 0.8)], 1.0) +
                _head(ax, ay - 7.2, 2.1))
    if pose == "F":      # landed, arms out for balance
        return (_limb([(ax - 2.2, ay), (ax, ay - 4.6), (ax + 2.2, ay)]) + _limb([(ax, ay - 4.6), (ax, ay - 8)], 1.8) +
                _limb([(ax - 4, ay - 7.8), (ax, ay - 7.3), (ax + 4, ay - 7.8)], 1.0) + _head(ax, ay - 9.8, 1.9))
    raise ValueError(pose)


# ---------------------------------------------------------------- plates

SECTION = {
    "plateDrive": ("DRIVE", "gripDrive", "driveInLit"),
    "plateFilters": ("FILTERS", "gripFilters", "filtersInLit"),
    "plateGate": ("GATE", "gripGate", "gateInLit"),
    "plateEq": ("EQ", "gripEq", "eqInLit"),
    "plateComp": ("COMP", "gripComp", "compInLit"),
}

KNOB_LABELS = {
    "knobHpf": "HPF", "knobLpf": "LPF",
    "knobGateThresh": "THRESH", "knobGateRange": "RANGE", "knobGateAttack": "ATTACK",
    "knobGateHold": "HOLD", "knobGateRelease": "RELEASE",
    "knobEqLowGain": "LOW", "knobEqLoMidGain": "LO MID", "knobEqHiMidGain": "HI MID",
    "knobEqHighGain": "HIGH",
    "knobCompThresh": "THRESH", "knobCompRatio": "RATIO", "knobCompAttack": "ATTACK",
    "knobCompRelease": "RELEASE", "knobCompMakeup": "MAKEUP",
}

PLATE_KNOBS = {
    "plateDrive": ["knobDrive"],
    "plateFilters": ["knobHpf", "knobLpf"],
    "plateGate": ["knobGateThresh", "knobGateRange", "knobGateAttack", "knobGateHold", "knobGateRelease"],
    "plateEq": ["knobEqLowGain", "knobEqLoMidGain", "knobEqHiMidGain", "knobEqHighGain",
                "knobEqLowFreq", "knobEqLoMidFreq", "knobEqHiMidFreq", "knobEqHighFreq"],
    "plateComp": ["knobCompThresh", "knobCompRatio", "knobCompAttack", "knobCompRelease", "knobCompMakeup"],
}

# The pieces of each emblem that an animation moves; the plate paints them at rest.
EMBLEM_PARTS = {
    "logoBrazzleLid": pot_lid,
    "logoSieve": sieve,
    "logoTiltFigure": lambda: gymnast("rest"),
    "logoViceBody": vice_body,
    "logoViceHandle": vice_handle,
    "logoViceKnob": vice_knob,
    "logoViceHub": vice_hub,
}


def knob_well(name):
    x, y, w, h = rect(name)
    cx, cy = x + w / 2, y + h / 2
    return ('<circle cx="%s" cy="%s" r="%s" fill="#0d0c0b"/>' % (f(cx), f(cy), f(w * 0.47))
            + knob_scale(cx, cy, w))


def plate(name, omit=()):
    x, y, w, h = rect(name)
    title, grip_name, in_name = SECTION[name]
    out = [bevel_rect(x + 0.4, y + 0.4, w - 0.8, h - 0.8, 3, "url(#plateMetal)", hi="#786d62")]
    # Fine horizontal graining, fixed and sparse so it stays cheap to store.
    for i in range(3, int(h) - 2, 3):
        out.append('<path d="M%s %s H%s" stroke="#fff" stroke-opacity="%s" stroke-width="0.35"/>'
                   % (f(x + 3), f(y + i), f(x + w - 3), "0.025" if i % 2 else "0.015"))
    for sx in (x + 8, x + w - 8):
        for sy in (y + 8, y + h - 8):
            out.append(screw(sx, sy))
    out.append(grip(grip_name))
    ix, iy, iw, ih = rect(in_name)
    out.append(label(75, y + 17, title, 11, anchor="start", family=FONT, spacing=1.2))
    out.append(label(ix + iw / 2, iy - 2.5, "IN", 6.5))
    out.append(in_switch(in_name))
    for k in PLATE_KNOBS[name]:
        out.append(knob_well(k))
        if k in KNOB_LABELS:
            kx, ky, kw, kh = rect(k)
            out.append(label(kx + kw / 2, ky - 5, KNOB_LABELS[k], 7))
    extra = {"plateDrive": _drive_extras, "plateFilters": _filters_extras, "plateGate": _gate_extras,
             "plateEq": _eq_extras, "plateComp": _comp_extras}[name]
    out.append(extra(omit))
    return "".join(out)


def _emblem(part, omit):
    return "" if part in omit else EMBLEM_PARTS[part]()


def _drive_extras(omit):
    out = [label(217.65, 298 - 3.4, "", 6)]
    sx = (rect("stage1Lit")[0] + rect("stage3Lit")[0] + rect("stage3Lit")[2]) / 2
    out.append(label(sx, 241, "STAGE", 7))
    for i, n in enumerate(("1", "2", "3")):
        out.append(stage_button("stage%dLit" % (i + 1), n))
    out.append(jewel("s3Lamp", False))
    out.append(pot_body())
    out.append(_emblem("logoBrazzleLid", omit))
    return "".join(out)


def _filters_extras(omit):
    return sieve_grains() + _emblem("logoSieve", omit)


def _gate_extras(omit):
    cx, cy = centre("gateLedLit")
    return gate_led("gateLedLit") + label(cx, 449.5, "SHUT", 6)


def _eq_extras(omit):
    out = []
    for lamp, button in (("loBellOn", "loBellDown"), ("hiBellOn", "hiBellDown")):
        out.append(bell_lamp(lamp))
        out.append(bell_button(button, False))
        bx, by, bw, bh = rect(button)
        out.append(label(bx + bw / 2, by + bh + 6.5, "BELL", 6))
    out.append(label(221.5, 506, "GAIN", 6.8, anchor="end"))
    out.append(label(221.5, 567.5, "FREQ", 6.8, anchor="end"))
    out.append(high_bar())
    out.append(_emblem("logoTiltFigure", omit))
    return "".join(out)


def _comp_extras(omit):
    out = [auto_button("autoLit"), vice_screw()]
    # In the order the editor draws them while the vice turns.
    for part in ("logoViceBody", "logoViceHandle", "logoViceKnob", "logoViceHub"):
        out.append(_emblem(part, omit))
    return "".join(out)


# ---------------------------------------------------------------- panel

METER_NUMERAL_SIZE = 9.0
METER_NUMERAL_CAP = 0.729 * METER_NUMERAL_SIZE  # DejaVu's digit height
METER_DIGIT_ADVANCE = 0.626  # DejaVu Sans Condensed Bold, in em


def meter(prefix, marks, danger_from=None, title=""):
    x, y, w, h = rect(prefix + "Window")
    px, py = point(prefix + "NeedlePivot")
    out = ['<rect x="%s" y="%s" width="%s" height="%s" rx="3" fill="#060505"/>'
           % (f(x - 3.2), f(y - 3.2), f(w + 6.4), f(h + 6.4))]
    out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="3.4" fill="none" stroke="#6a6157" '
               'stroke-opacity="0.5" stroke-width="0.7"/>' % (f(x - 3.6), f(y - 3.6), f(w + 7.2), f(h + 7.2)))
    out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="1.5" fill="url(#meterFace)"/>'
               % (f(x), f(y), f(w), f(h)))
    r_arc = 27.5
    angles = [m[0] for m in marks]
    a0, a1 = min(angles), max(angles)
    p0 = polar(px, py, r_arc, a0)
    p1 = polar(px, py, r_arc, a1)
    out.append('<path d="M%s %s A%s %s 0 0 1 %s %s" fill="none" stroke="#2a2015" stroke-width="0.8"/>'
               % (f(p0[0]), f(p0[1]), f(r_arc), f(r_arc), f(p1[0]), f(p1[1])))
    if danger_from is not None:
        d0 = polar(px, py, r_arc + 1.6, danger_from)
        d1 = polar(px, py, r_arc + 1.6, a1)
        out.append('<path d="M%s %s A%s %s 0 0 1 %s %s" fill="none" stroke="#b8321c" stroke-width="3"/>'
                   % (f(d0[0]), f(d0[1]), f(r_arc + 1.6), f(r_arc + 1.6), f(d1[0]), f(d1[1])))
    for mark in marks:
        a, text, major = mark[:3]
        t0 = polar(px, py, r_arc, a)
        t1 = polar(px, py, r_arc + (4.2 if major else 2.6), a)
        red = danger_from is not None and a > danger_from + 0.01
        col = "#a8251a" if red else "#2a2015"
        out.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="%s"/>'
                   % (f(t0[0]), f(t0[1]), f(t1[0]), f(t1[1]), col, "0.9" if major else "0.6"))
        if text:
            # Numerals with a cap height of 6.6 px at 1x, set clear of the tick
            # ends: the box's reach along the radius decides how far out it sits.
            half_w = 0.5 * len(text) * METER_DIGIT_ADVANCE * METER_NUMERAL_SIZE
            half_h = 0.5 * METER_NUMERAL_CAP
            la = a + (mark[3] if len(mark) > 3 else 0.0)
            rad = math.radians(la)
            reach = abs(math.sin(rad)) * half_w + abs(math.cos(rad)) * half_h
            lx, ly = polar(px, py, r_arc + 4.2 + 1.3 + reach, la)
            # The baseline on a whole pixel keeps the digits' flat tops and feet sharp at 1x.
            out.append('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="bold" '
                       'text-anchor="middle" fill="%s">%s</text>'
                       % (f(lx), f(round(ly + half_h)), FONT_NARROW, f(METER_NUMERAL_SIZE), col, text))
    out.append('<text x="%s" y="%s" font-family="%s" font-size="6.5" font-weight="bold" text-anchor="middle" '
               'letter-spacing="0.8" fill="#3a2c1c">%s</text>' % (f(px), f(py - 13), FONT, title))
    # The movement's housing at the pivot, then the glass.
    out.append('<path d="M%s %s A7 7 0 0 1 %s %s Z" fill="#1a1612"/>' % (f(px - 7), f(y + h), f(px + 7), f(y + h)))
    out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="1.5" fill="url(#glare)"/>'
               % (f(x), f(y), f(w), f(h)))
    return "".join(out)


def gr_marks():
    rest, first, last, _ = rect("grNeedleAngles")
    marks = []
    # 2 and 3 lie only 10 degrees apart: their numerals lean a little away
    # from each other so they do not run together.
    nudge = {2: -2.0, 3: 2.0}
    for db, text in [(0, "0"), (1, "1"), (2, "2"), (3, "3"), (5, "5"), (7, ""), (10, "10"), (15, ""), (20, "20")]:
        a = first + (last - first) * gr_needle_fraction(db)
        marks.append((a, text, bool(text), nudge.get(db, 0.0)))
    return marks


def vu_angle(db):
    return level_needle_angle(db, rect("vuNeedleAngles"))


def vu_marks():
    marks = []
    for db, text in [(-20, "20"), (-10, "10"), (-7, "7"), (-5, "5"), (-3, "3"), (-2, ""), (-1, ""),
                     (0, "0"), (1, ""), (2, ""), (3, "3")]:
        marks.append((vu_angle(db), text, bool(text)))
    return marks


def fader_scale():
    x, top, _, bottom = rect("faderTravel")
    sx, sy, sw, sh = rect("faderSlot")
    out = [recess(sx, sy, sw, sh, sw / 2, fill="#070606")]
    out.append('<rect x="%s" y="%s" width="2.2" height="%s" rx="1.1" fill="#000"/>'
               % (f(x - 1.1), f(sy + 6), f(sh - 12)))
    for db, text in [(10, "+10"), (5, ""), (0, "0"), (-5, ""), (-10, "10"), (-20, "20"), (-30, ""),
                     (-40, "40"), (None, "\u221e")]:
        v = fader_position(db)
        yy = bottom - v * (bottom - top)
        is_end = db in (10, None)
        length = 7.5 if is_end else (5.5 if text else 3.5)
        out.append('<path d="M%s %s H%s" stroke="%s" stroke-width="%s"/>'
                   % (f(sx + sw + 1.5), f(yy), f(sx + sw + 1.5 + length), CREAM if (is_end or db == 0) else CREAM_DIM,
                      "1.1" if is_end or db == 0 else "0.8"))
        if text:
            out.append(label(sx + sw + 11.5, yy + 2.1, text, 6 if text != "\u221e" else 7.5, anchor="start",
                             fill=CREAM if (is_end or db == 0) else CREAM_DIM, spacing=0.2))
    return "".join(out)


def rail(x, w, y0, y1):
    out = ['<rect x="%s" y="%s" width="%s" height="%s" fill="url(#railMetal)"/>' % (f(x), f(y0), f(w), f(y1 - y0))]
    yy = y0 + 12
    while yy < y1 - 8:
        out.append('<rect x="%s" y="%s" width="%s" height="4.2" rx="2.1" fill="#050404"/>'
                   '<path d="M%s %s H%s" stroke="#6a6157" stroke-opacity="0.4" stroke-width="0.5"/>'
                   % (f(x + w / 2 - 3.2), f(yy), f(6.4), f(x + w / 2 - 2), f(yy + 4.5), f(x + w / 2 + 2)))
        yy += 22
    return "".join(out)


def panel():
    W, H = DESIGN
    out = ['<rect x="0" y="0" width="%d" height="%d" fill="url(#wall)"/>' % (W, H)]
    # Side rails of the rack, the bay between them, the base below.
    out.append(rail(0, 16, 86, 690))
    out.append(rail(613, 21, 86, 690))
    bx0, bx1 = 16, 613
    by0, by1 = rect("plateDrive")[1], rect("plateComp")[1] + rect("plateComp")[3]
    out.append('<rect x="%s" y="%s" width="%s" height="%s" fill="url(#bayDepth)"/>' % (bx0, by0 - 2, bx1 - bx0, by1 - by0 + 14))
    for rx in (bx0 + 1, bx1 - 7):
        out.append('<rect x="%s" y="%s" width="6" height="%s" fill="#1d1b19"/>' % (rx, by0, by1 - by0 + 10))
        yy = by0 + 8
        while yy < by1:
            out.append('<circle cx="%s" cy="%s" r="1.5" fill="#000" stroke="#3a3530" stroke-width="0.5"/>' % (rx + 3, yy))
            yy += 15
    # Cables at the back of the empty bay, barely there.
    out.append('<path d="M120 %s C180 330 140 480 260 560 S420 640 500 %s" fill="none" stroke="#1e1c1a" '
               'stroke-width="5" stroke-linecap="round"/>' % (by0, by1 + 8))
    out.append('<path d="M470 %s C430 300 520 420 380 520" fill="none" stroke="#1b1917" stroke-width="4" '
               'stroke-linecap="round"/>' % by0)
    # The meter bridge: top unit of the rack.
    ux0, uy0, ux1, uy1 = 16, 86, 613, 198.5
    out.append(bevel_rect(ux0, uy0, ux1 - ux0, uy1 - uy0, 3, "url(#unitMetal)", hi="#857a6e"))
    for sx in (ux0 + 9, ux1 - 9):
        for sy in (uy0 + 9, uy1 - 9):
            out.append(screw(sx, sy))
    out.append(meter("gr", gr_marks(), title="GR"))
    out.append(meter("vu", vu_marks(), danger_from=vu_angle(0), title="VU"))
    gx, gy, gw, gh = rect("grWindow")
    vx, vy, vw, vh = rect("vuWindow")
    out.append(label(gx + gw / 2, gy + gh + 11.5, "GAIN REDUCTION", 6.2, spacing=0.9))
    out.append(label(vx + vw / 2, vy + vh + 11.5, "OUTPUT LEVEL", 6.2, spacing=0.9))
    kx, ky, kw, kh = rect("knobInput")
    out.append('<circle cx="%s" cy="%s" r="%s" fill="#0d0c0b"/>' % (f(kx + kw / 2), f(ky + kh / 2), f(kw * 0.47)))
    out.append(knob_scale(kx + kw / 2, ky + kh / 2, kw))
    out.append(label(kx - 7, ky + kh / 2 + 2.2, "INPUT", 7, anchor="end", spacing=0.9))
    out.append(label(30, 118, "WENDLEBROOK", 7, anchor="start", family=FONT, spacing=1.6, fill=CREAM_DIM))
    # Vent slots on the right of the bridge.
    for i in range(8):
        out.append(recess(526 + i * 9.6, 104, 4, 70, 2))
    # The base: fader, name, LCD bay, badge seat.
    out.append(bevel_rect(0, 689, W, H - 689, 2, "url(#unitMetal)", hi="#857a6e"))
    for sx in (8, W - 8):
        for sy in (698, H - 8):
            out.append(screw(sx, sy))
    out.append(fader_scale())
    out.append(label(100, 706, "OUTPUT", 7, anchor="start", spacing=0.9))
    out.append(label(258, 770, "TARNWICK", 26, family=FONT, spacing=4.5))
    out.append(label(258, 785, "CHANNEL STRIP", 7.5, spacing=3.2, fill=CREAM_DIM))
    lx, ly, lw, lh = rect("lcd")
    out.append(recess(lx - 3, ly - 3, lw + 6, lh + 6, 3, fill="#060505"))
    out.append(label(lx + lw / 2, ly - 7, "VALUE", 6.2, spacing=1.2))
    ox, oy, ow, oh = rect("logo")
    out.append('<circle cx="%s" cy="%s" r="%s" fill="#070606" stroke="#5c544b" stroke-opacity="0.45" '
               'stroke-width="0.6"/>' % (f(ox + ow / 2), f(oy + oh / 2), f(ow / 2 + 1.5)))
    # The figure on top of the rack, resting; the feelers are drawn by the editor.
    out.append(alien("alienRest", shadow=True))
    return "".join(out)


# ---------------------------------------------------------------- effects

def scorch():
    """Soot burnt into the plate round the drive knob, with embers still glowing."""
    cx, cy = centre("knobDrive")
    r = 66
    squash = 0.74
    out = ['<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#scorch)"/>' % (f(cx), f(cy), f(r), f(r * squash))]
    # Irregular blotches of soot, so the burn is not a clean ring.
    blots = []
    for i, a in enumerate(range(-165, 195, 30)):
        d = 44 + (i * 7) % 10
        bx, by = polar(cx, cy, d, a)
        by = cy + (by - cy) * squash
        blots.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#080402" fill-opacity="%s" '
                     'transform="rotate(%s %s %s)"/>'
                     % (f(bx), f(by), f(7 + (i * 5) % 6), f(4 + (i * 3) % 3), f(0.35 + (i % 3) * 0.1),
                        f(a), f(bx), f(by)))
    out.append('<g filter="url(#softer)">%s</g>' % "".join(blots))
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#emberRing)"/>' % (f(cx), f(cy), f(r), f(r * squash)))
    for i, a in enumerate(range(-160, 200, 31)):
        rr = 47 + (i * 11) % 9
        ex, ey = polar(cx, cy, rr, a)
        ey = cy + (ey - cy) * squash
        out.append('<circle cx="%s" cy="%s" r="%s" fill="#ff8a2a" fill-opacity="0.6" filter="url(#soft)"/>'
                   '<circle cx="%s" cy="%s" r="%s" fill="#ffc36a"/>'
                   % (f(ex), f(ey), f(2.2 + (i % 3) * 0.5), f(ex), f(ey), f(0.5 + (i % 2) * 0.3)))
    return "".join(out)


def smoke():
    """A plume from the knob's rim: small and dense at the foot, wide and thin at the top."""
    x, y, w, h = rect("s3Smoke")
    rx, ry = point("s3SmokeRoot")
    out = []
    n = 16
    for i in range(n):
        t = i / (n - 1)
        up = 4 + t * (h - 30)
        sway = 9 * math.sin(t * 5.2) * t + 4 * math.sin(t * 11 + 1) * t
        r = 5 + 20 * t
        op = 0.95 - 0.55 * t
        out.append('<circle cx="%s" cy="%s" r="%s" fill="url(#smokePuff)" opacity="%s"/>'
                   % (f(rx + sway), f(ry - up), f(r), f(op)))
    wisp = "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s" % (
        f(rx), f(ry - 2), f(rx + 8), f(ry - 30), f(rx - 12), f(ry - 60), f(rx + 3), f(ry - 88),
        f(rx + 16), f(ry - 110), f(rx - 10), f(ry - 128), f(rx + 6), f(ry - 140))
    out.append('<path d="%s" fill="none" stroke="#c9c2b6" stroke-opacity="0.3" stroke-width="2.4" '
               'stroke-linecap="round"/>' % wisp)
    return '<g filter="url(#softer)">%s</g>' % "".join(out)


def sparks():
    cx, cy = point("s3SparksCentre")
    x, y, w, h = rect("s3Sparks")
    out = ['<circle cx="%s" cy="%s" r="9" fill="url(#sparkCore)"/>' % (f(cx), f(cy))]
    for i in range(14):
        a = i * 360 / 14 + (i * 17) % 11
        l0 = 4 + (i % 3)
        l1 = min(w, h) * 0.5 - 2 - (i * 7) % 9
        p0 = polar(cx, cy, l0, a)
        p1 = polar(cx, cy, l1, a)
        # Keep every streak inside the sparks' rect.
        p1 = (max(x + 1.5, min(x + w - 1.5, p1[0])), max(y + 1.5, min(y + h - 1.5, p1[1])))
        out.append('<path d="M%s %s L%s %s" stroke="#ff8a2a" stroke-opacity="0.55" stroke-width="2.2" '
                   'stroke-linecap="round"/>' % (f(p0[0]), f(p0[1]), f(p1[0]), f(p1[1])))
        out.append('<path d="M%s %s L%s %s" stroke="#fff2c0" stroke-width="0.9" stroke-linecap="round"/>'
                   % (f(p0[0]), f(p0[1]), f(p1[0]), f(p1[1])))
        out.append('<circle cx="%s" cy="%s" r="1.1" fill="#fff8e0"/>' % (f(p1[0]), f(p1[1])))
    return "".join(out)


# ---------------------------------------------------------------- fader, LCD, badge

def fader_cap():
    x, y, w, h = rect("faderCap")
    fx = rect("faderTravel")[0]
    cy = rect("faderRestY")[0]
    cx = x + 21.5
    # The post leaves the slot and bends over to the left; the cap lies on its
    # end, its indicator line through the cap's centre.
    post = "M%s %s C%s %s %s %s %s %s" % (f(fx), f(cy + 6), f(fx), f(cy), f(fx - 3), f(cy - 1.5), f(cx + 9), f(cy))
    out = ['<path d="%s" fill="none" stroke="#0a0908" stroke-width="4.6" stroke-linecap="round"/>'
           '<path d="%s" fill="none" stroke="#9d958a" stroke-width="2.6" stroke-linecap="round"/>'
           '<path d="%s" fill="none" stroke="#fff" stroke-opacity="0.35" stroke-width="0.8" '
           'transform="translate(0 -0.6)"/>' % (post, post, post)]
    out.append('<g transform="rotate(-24 %s %s)">' % (f(cx), f(cy)))
    out.append('<rect x="%s" y="%s" width="26" height="50" rx="4" fill="#000" fill-opacity="0.5" '
               'transform="translate(1.6 2.4)" filter="url(#soft)"/>' % (f(cx - 13), f(cy - 25)))
    out.append('<rect x="%s" y="%s" width="26" height="50" rx="4" fill="url(#buttonCap)" stroke="#050404" '
               'stroke-width="1"/>' % (f(cx - 13), f(cy - 25)))
    for i in range(8):
        yy = cy - 20 + i * 5 + (2.5 if i >= 4 else 0)
        out.append('<path d="M%s %s H%s" stroke="#0b0a09" stroke-width="1.3"/>'
                   '<path d="M%s %s H%s" stroke="#6a6157" stroke-opacity="0.6" stroke-width="0.6"/>'
                   % (f(cx - 10), f(yy), f(cx + 10), f(cx - 10), f(yy + 1), f(cx + 10)))
    out.append('<rect x="%s" y="%s" width="22" height="2.4" rx="1" fill="%s"/>' % (f(cx - 11), f(cy - 1.2), CREAM))
    out.append('</g>')
    return "".join(out)


def lcd_frame(lit):
    x, y, w, h = rect("lcd")
    gx, gy, gw, gh = x + 3, y + 3, w - 6, h - 6
    out = ['<rect x="%s" y="%s" width="%s" height="%s" rx="2.5" fill="#23211d" stroke="#0d0c0a" stroke-width="0.9"/>'
           % (f(x + 0.5), f(y + 0.5), f(w - 1), f(h - 1))]
    out.append('<rect x="%s" y="%s" width="%s" height="%s" fill="url(#%s)"/>'
               % (f(gx), f(gy), f(gw), f(gh), "lcdLit" if lit else "lcdDim"))
    if lit:
        out.append('<rect x="%s" y="%s" width="%s" height="%s" fill="#eaffc0" fill-opacity="0.12" filter="url(#soft)"/>'
                   % (f(gx + 6), f(gy + 3), f(gw - 12), f(gh - 8)))
    out.append('<rect x="%s" y="%s" width="%s" height="%s" fill="#fff" fill-opacity="0.07"/>'
               % (f(gx), f(gy), f(gw), f(gh * 0.45)))
    # The dead row along the bottom of the glass.
    px = gx + 1
    i = 0
    while px < gx + gw - 3:
        seg = 2 + (i * 37 % 50) / 10.0
        out.append('<rect x="%s" y="%s" width="%s" height="0.7" fill="#000" fill-opacity="0.3"/>'
                   % (f(px), f(gy + gh - 1.8), f(seg)))
        px += 4 + (i * 53 % 60) / 10.0
        i += 1
    # The crack in the left corner, clear of the text area.
    out.append('<path d="M%s %s L%s %s L%s %s L%s %s L%s %s" fill="none" stroke="#000" stroke-opacity="0.6" '
               'stroke-width="0.6"/>' % (f(gx), f(gy + 12), f(gx + 4), f(gy + 7), f(gx + 5.5), f(gy + 8.5),
                                         f(gx + 10), f(gy), f(gx + 13), f(gy + 5)))
    out.append('<path d="M%s %s L%s %s L%s %s" fill="none" stroke="#fff" stroke-opacity="0.3" stroke-width="0.35" '
               'transform="translate(0.5 0.4)"/>' % (f(gx), f(gy + 12), f(gx + 4), f(gy + 7), f(gx + 5.5), f(gy + 8.5)))
    out.append('<path d="M%s %s H%s M%s %s V%s" stroke="#000" stroke-opacity="0.45" stroke-width="1"/>'
               % (f(gx), f(gy + 0.5), f(gx + gw), f(gx + 0.5), f(gy), f(gy + gh)))
    return "".join(out)


GLYPH_ORDER = "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ"
GLYPH_CELL = (10, 16)
GLYPH_PITCH = 1.6  # dot pitch in 1x pixels; a 5 x 7 glyph is 8 x 11.2
GLYPHS = {
    "0": [".###.", "#...#", "#...#", "#.#.#", "#...#", "#...#", ".###."],
    "1": ["..#..", "###..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "2": ["####.", "....#", "....#", ".###.", "#....", "#....", "#####"],
    "3": ["#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."],
    "4": ["#..#.", "#..#.", "#..#.", "#####", "...#.", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "....#", "####."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", "..#..", "..#..", "..#.."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
    ".": ["..", "..", "..", "..", "..", "##", "##"],
    "-": ["....", "....", "....", "####", "....", "....", "...."],
    "+": [".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."],
    "%": ["##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"],
    " ": ["..", "..", "..", "..", "..", "..", ".."],
    "A": ["..#..", ".#.#.", "#...#", "#...#", "#####", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".####", "#....", "#....", "#....", "#....", "#....", ".####"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".####", "#....", "#....", "#..##", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".####"],
    "V": ["#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", "#####"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", "#...#", ".####", "....#", "....#", "####."],
    "Z": ["#####", "....#", "...#.", "#####", ".#...", "#....", "#####"],
}


def glyph_sheet():
    """The dot-matrix lettering as a sheet of equal cells, in GLYPH_ORDER."""
    cw, ch = GLYPH_CELL
    p = GLYPH_PITCH
    out = []
    for i, c in enumerate(GLYPH_ORDER):
        rows = GLYPHS[c]
        x0 = i * cw + (cw - len(rows[0]) * p) / 2
        y0 = (ch - 7 * p) / 2
        for r, row in enumerate(rows):
            for k, dot in enumerate(row):
                if dot == "#":
                    out.append('<rect x="%s" y="%s" width="%s" height="%s" fill="#075a4c"/>'
                               % (f(x0 + k * p), f(y0 + r * p), f(p * 0.9), f(p * 0.9)))
    return "".join(out)


def badge():
    x, y, w, h = rect("logo")
    cx, cy, r = x + w / 2, y + h / 2, w / 2
    out = ['<circle cx="%s" cy="%s" r="%s" fill="url(#badgeRim)" stroke="#1a120a" stroke-width="0.8"/>'
           % (f(cx), f(cy), f(r - 0.5))]
    out.append('<circle cx="%s" cy="%s" r="%s" fill="url(#badgeEnamel)" stroke="#1a120a" stroke-width="0.7"/>'
               % (f(cx), f(cy), f(r - 3.6)))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#e6c27f" stroke-opacity="0.5" stroke-width="0.5"/>'
               % (f(cx), f(cy), f(r - 6)))
    # A W drawn as one brass stroke, with a small lit dot above it.
    d = "M%s %s L%s %s L%s %s L%s %s L%s %s" % (f(cx - 11), f(cy - 6), f(cx - 5.5), f(cy + 8), f(cx), f(cy - 2),
                                                f(cx + 5.5), f(cy + 8), f(cx + 11), f(cy - 6))
    out.append('<path d="%s" fill="none" stroke="#1a120a" stroke-width="4.6" stroke-linejoin="round" '
               'stroke-linecap="round"/>' % d)
    out.append('<path d="%s" fill="none" stroke="url(#badgeRim)" stroke-width="2.8" stroke-linejoin="round" '
               'stroke-linecap="round"/>' % d)
    out.append('<circle cx="%s" cy="%s" r="1.7" fill="%s"/>' % (f(cx), f(cy - 11), AMBER))
    out.append('<path d="M%s %s A%s %s 0 0 1 %s %s" fill="none" stroke="#fff" stroke-opacity="0.35" '
               'stroke-width="1"/>' % (f(cx - r + 2.2), f(cy - 3), f(r - 2.2), f(r - 2.2), f(cx + r - 2.2), f(cy - 3)))
    return "".join(out)
