"""Drawing vocabulary shared by every layer: palette, gradients and the small
parts (screws, engraved labels, lenses, knobs) the rack is built from.

Everything is written as SVG in design pixels of the 634 x 840 canvas, so a
layer is cut out of the canvas by its layout rect alone.
"""

import math

# Palette: a dark, warm rack; cream engraving; amber light.
RACK = "#141210"
BAY = "#0c0b0a"
INK = "#0b0a09"
CREAM = "#ece1cc"
CREAM_DIM = "#a89c8a"
AMBER = "#ffb347"
ORANGE = "#ff7a3d"
EMBER = "#e0521c"
SKIN_LINE = "#17211b"

FONT = "DejaVu Sans"
FONT_NARROW = "DejaVu Sans Condensed"

DEFS = """
<linearGradient id="plateMetal" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#46403a"/><stop offset="0.06" stop-color="#39342f"/>
  <stop offset="0.55" stop-color="#2f2b27"/><stop offset="1" stop-color="#262320"/>
</linearGradient>
<linearGradient id="unitMetal" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#3c3732"/><stop offset="0.08" stop-color="#312d29"/>
  <stop offset="1" stop-color="#221f1c"/>
</linearGradient>
<linearGradient id="railMetal" x1="0" y1="0" x2="1" y2="0">
  <stop offset="0" stop-color="#24211e"/><stop offset="0.35" stop-color="#3a3531"/>
  <stop offset="0.7" stop-color="#2b2825"/><stop offset="1" stop-color="#181614"/>
</linearGradient>
<linearGradient id="bayDepth" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#050404"/><stop offset="0.04" stop-color="#0e0d0c"/>
  <stop offset="1" stop-color="#121110"/>
</linearGradient>
<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#0e0d0c"/><stop offset="1" stop-color="#1a1816"/>
</linearGradient>
<radialGradient id="screwHead" cx="0.38" cy="0.32" r="0.75">
  <stop offset="0" stop-color="#a69c90"/><stop offset="0.5" stop-color="#6b635a"/>
  <stop offset="1" stop-color="#2e2a26"/>
</radialGradient>
<radialGradient id="darkLens" cx="0.5" cy="0.42" r="0.6">
  <stop offset="0" stop-color="#6a3a1e"/><stop offset="0.6" stop-color="#3a1b0e"/>
  <stop offset="1" stop-color="#170a05"/>
</radialGradient>
<radialGradient id="litLens" cx="0.5" cy="0.45" r="0.55">
  <stop offset="0" stop-color="#fffbe8"/><stop offset="0.28" stop-color="#ffdc8a"/>
  <stop offset="0.65" stop-color="#ff9a3c"/><stop offset="1" stop-color="#d9481a"/>
</radialGradient>
<radialGradient id="halo" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#ffb347" stop-opacity="0.55"/>
  <stop offset="0.45" stop-color="#ff8a3d" stop-opacity="0.28"/>
  <stop offset="1" stop-color="#ff7a3d" stop-opacity="0"/>
</radialGradient>
<radialGradient id="redLens" cx="0.5" cy="0.42" r="0.6">
  <stop offset="0" stop-color="#6e1d12"/><stop offset="0.7" stop-color="#3a0c07"/>
  <stop offset="1" stop-color="#1a0503"/>
</radialGradient>
<radialGradient id="redLit" cx="0.5" cy="0.45" r="0.55">
  <stop offset="0" stop-color="#fff4dc"/><stop offset="0.3" stop-color="#ffb36b"/>
  <stop offset="0.7" stop-color="#ff4e24"/><stop offset="1" stop-color="#b81d0c"/>
</radialGradient>
<radialGradient id="redHalo" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#ff6a2a" stop-opacity="0.6"/>
  <stop offset="0.5" stop-color="#ff3d1a" stop-opacity="0.25"/>
  <stop offset="1" stop-color="#ff3d1a" stop-opacity="0"/>
</radialGradient>
<radialGradient id="knobShadow" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#000" stop-opacity="0.7"/>
  <stop offset="0.84" stop-color="#000" stop-opacity="0.55"/>
  <stop offset="1" stop-color="#000" stop-opacity="0"/>
</radialGradient>
<radialGradient id="knobCap" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#34312e"/><stop offset="0.62" stop-color="#262321"/>
  <stop offset="0.9" stop-color="#181615"/><stop offset="1" stop-color="#0d0c0b"/>
</radialGradient>
<radialGradient id="spun" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#c9c3b8"/><stop offset="0.55" stop-color="#9d968a"/>
  <stop offset="0.9" stop-color="#767066"/><stop offset="1" stop-color="#4d4841"/>
</radialGradient>
<radialGradient id="spunWarm" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#f1cf93"/><stop offset="0.55" stop-color="#d39a52"/>
  <stop offset="0.9" stop-color="#a06a30"/><stop offset="1" stop-color="#6b4419"/>
</radialGradient>
<linearGradient id="brass" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#e6c27f"/><stop offset="0.5" stop-color="#bf8f4a"/>
  <stop offset="1" stop-color="#8a5f2a"/>
</linearGradient>
<linearGradient id="buttonCap" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#4a443e"/><stop offset="0.15" stop-color="#35302c"/>
  <stop offset="1" stop-color="#1f1c1a"/>
</linearGradient>
<linearGradient id="buttonPressed" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#141210"/><stop offset="0.3" stop-color="#23201d"/>
  <stop offset="1" stop-color="#2c2825"/>
</linearGradient>
<radialGradient id="meterFace" cx="0.5" cy="0.85" r="0.9">
  <stop offset="0" stop-color="#fbf0cf"/><stop offset="0.6" stop-color="#eedcae"/>
  <stop offset="1" stop-color="#c9ad74"/>
</radialGradient>
<linearGradient id="glare" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#fff" stop-opacity="0.22"/>
  <stop offset="0.45" stop-color="#fff" stop-opacity="0.05"/>
  <stop offset="0.46" stop-color="#fff" stop-opacity="0"/>
</linearGradient>
<linearGradient id="skin" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#9cc2a3"/><stop offset="0.55" stop-color="#6e9a80"/>
  <stop offset="1" stop-color="#45705c"/>
</linearGradient>
<radialGradient id="eyeWhite" cx="0.45" cy="0.4" r="0.6">
  <stop offset="0" stop-color="#fffbea"/><stop offset="0.8" stop-color="#e8e0c2"/>
  <stop offset="1" stop-color="#b9ae8c"/>
</radialGradient>
<radialGradient id="iris" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#0b0a08"/><stop offset="0.55" stop-color="#1d1a12"/>
  <stop offset="0.8" stop-color="#5a4a1c"/><stop offset="1" stop-color="#2a2210"/>
</radialGradient>
<radialGradient id="tipGlow" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#fff1c4"/><stop offset="0.5" stop-color="#ffbf5a"/>
  <stop offset="1" stop-color="#d2631f"/>
</radialGradient>
<radialGradient id="scorch" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#000" stop-opacity="0"/>
  <stop offset="0.5" stop-color="#000" stop-opacity="0"/>
  <stop offset="0.58" stop-color="#0a0502" stop-opacity="0.8"/>
  <stop offset="0.8" stop-color="#1a0d05" stop-opacity="0.45"/>
  <stop offset="1" stop-color="#1a0d05" stop-opacity="0"/>
</radialGradient>
<radialGradient id="emberRing" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#ff5a1a" stop-opacity="0"/>
  <stop offset="0.6" stop-color="#ff5a1a" stop-opacity="0"/>
  <stop offset="0.68" stop-color="#ff7a2a" stop-opacity="0.5"/>
  <stop offset="0.76" stop-color="#c2380f" stop-opacity="0.18"/>
  <stop offset="0.86" stop-color="#c2380f" stop-opacity="0"/>
</radialGradient>
<radialGradient id="smokePuff" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#8d8880" stop-opacity="0.55"/>
  <stop offset="0.6" stop-color="#6f6a63" stop-opacity="0.25"/>
  <stop offset="1" stop-color="#5a5550" stop-opacity="0"/>
</radialGradient>
<radialGradient id="sparkCore" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#fffbe6" stop-opacity="1"/>
  <stop offset="0.3" stop-color="#ffd36a" stop-opacity="0.8"/>
  <stop offset="1" stop-color="#ff7a2a" stop-opacity="0"/>
</radialGradient>
<radialGradient id="lcdLit" cx="0.35" cy="0.5" r="0.8">
  <stop offset="0" stop-color="#c9d89a"/><stop offset="0.7" stop-color="#a8b878"/>
  <stop offset="1" stop-color="#7d8a55"/>
</radialGradient>
<radialGradient id="lcdDim" cx="0.35" cy="0.5" r="0.8">
  <stop offset="0" stop-color="#747e66"/><stop offset="0.7" stop-color="#66705a"/>
  <stop offset="1" stop-color="#4c5443"/>
</radialGradient>
<radialGradient id="badgeEnamel" cx="0.5" cy="0.4" r="0.6">
  <stop offset="0" stop-color="#3a2a22"/><stop offset="0.8" stop-color="#22160f"/>
  <stop offset="1" stop-color="#140c08"/>
</radialGradient>
<linearGradient id="badgeRim" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#f0d08e"/><stop offset="0.5" stop-color="#b58340"/>
  <stop offset="1" stop-color="#6e4a1e"/>
</linearGradient>
<filter id="soft" x="-50%" y="-50%" width="200%" height="200%">
  <feGaussianBlur stdDeviation="1.6"/>
</filter>
<filter id="softer" x="-50%" y="-50%" width="200%" height="200%">
  <feGaussianBlur stdDeviation="3"/>
</filter>
"""


def f(v):
    """A number as short SVG text."""
    s = "%.3f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def polar(cx, cy, r, deg):
    """A point at an angle in degrees clockwise from twelve o'clock."""
    a = math.radians(deg)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def label(x, y, text, size, anchor="middle", fill=CREAM, weight="bold",
          family=FONT_NARROW, spacing=0.6, opacity=1.0):
    """Engraved lettering: a dark lip above, a faint catch of light below."""
    common = ('font-family="%s" font-weight="%s" font-size="%s" text-anchor="%s" '
              'letter-spacing="%s"' % (family, weight, f(size), anchor, f(spacing)))
    out = []
    out.append('<text x="%s" y="%s" %s fill="#000" fill-opacity="0.75">%s</text>'
               % (f(x), f(y - 0.45), common, text))
    out.append('<text x="%s" y="%s" %s fill="#fff" fill-opacity="0.10">%s</text>'
               % (f(x), f(y + 0.45), common, text))
    out.append('<text x="%s" y="%s" %s fill="%s" fill-opacity="%s">%s</text>'
               % (f(x), f(y), common, fill, f(opacity), text))
    return "".join(out)


def screw(x, y, r=2.7, turn=None):
    if turn is None:
        turn = (x * 37 + y * 11) % 180
    ax, ay = polar(0, 0, r * 0.72, turn)
    bx, by = polar(0, 0, r * 0.72, turn + 90)
    return ('<g transform="translate(%s %s)">'
            '<circle r="%s" fill="#000" fill-opacity="0.55" cy="0.5"/>'
            '<circle r="%s" fill="url(#screwHead)" stroke="#141210" stroke-width="0.5"/>'
            '<path d="M%s %s L%s %s M%s %s L%s %s" stroke="#1a1714" stroke-width="%s" '
            'stroke-linecap="round"/></g>'
            % (f(x), f(y), f(r + 0.4), f(r), f(ax), f(ay), f(-ax), f(-ay),
               f(bx), f(by), f(-bx), f(-by), f(r * 0.32)))


def bevel_rect(x, y, w, h, rx, fill, stroke="#0b0a09", hi="#6a6157", lo="#0a0908", hi_op=0.55):
    """A raised slab: body, a light top lip, a dark bottom lip."""
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="0.8"/>'
            '<path d="M%s %s H%s" stroke="%s" stroke-opacity="%s" stroke-width="0.7"/>'
            '<path d="M%s %s H%s" stroke="%s" stroke-opacity="0.8" stroke-width="0.7"/>'
            % (f(x), f(y), f(w), f(h), f(rx), fill, stroke,
               f(x + rx), f(y + 0.9), f(x + w - rx), hi, f(hi_op),
               f(x + rx), f(y + h - 0.8), f(x + w - rx), lo))


def recess(x, y, w, h, rx, fill="#0f0e0d"):
    """A cut into the metal: dark floor, shadowed top edge, lit bottom edge."""
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
            '<path d="M%s %s H%s" stroke="#000" stroke-opacity="0.9" stroke-width="1.2"/>'
            '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="none" stroke="#5c544b" '
            'stroke-opacity="0.45" stroke-width="0.6"/>'
            % (f(x), f(y), f(w), f(h), f(rx), fill,
               f(x + rx), f(y + 0.8), f(x + w - rx),
               f(x - 0.3), f(y - 0.3), f(w + 0.6), f(h + 0.6), f(rx + 0.3)))


def knob_scale(cx, cy, size, ticks=11, start=-150.0, end=150.0):
    """Engraved ticks round a knob, outside its art, at the knob's travel."""
    r0 = size / 2 + 0.9
    r1 = size / 2 + 3.4
    parts = []
    for i in range(ticks):
        a = start + (end - start) * i / (ticks - 1)
        is_end = i in (0, ticks - 1)
        x0, y0 = polar(cx, cy, r0, a)
        x1, y1 = polar(cx, cy, r1 + (1.0 if is_end else 0), a)
        parts.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                     % (f(x0), f(y0), f(x1), f(y1), CREAM if is_end else CREAM_DIM,
                        "1.1" if is_end else "0.8"))
    return "".join(parts)


def knob(x, y, w, h, warm=False):
    """A knob pointing at twelve o'clock. Its light is concentric, so nothing
    on it betrays the turn but the pointer and the knurl."""
    s = min(w, h)
    cx, cy = x + w / 2, y + h / 2
    out = ['<circle cx="%s" cy="%s" r="%s" fill="url(#knobShadow)"/>' % (f(cx), f(cy), f(s * 0.5))]
    out.append('<circle cx="%s" cy="%s" r="%s" fill="#1c1a18" stroke="#050404" stroke-width="%s"/>'
               % (f(cx), f(cy), f(s * 0.455), f(s * 0.012)))
    n = 60
    for i in range(n):
        a = 360.0 * i / n
        x0, y0 = polar(cx, cy, s * 0.405, a)
        x1, y1 = polar(cx, cy, s * 0.448, a)
        out.append('<path d="M%s %s L%s %s" stroke="#45413c" stroke-width="%s"/>'
                   % (f(x0), f(y0), f(x1), f(y1), f(s * 0.012)))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#56504a" stroke-width="%s"/>'
               % (f(cx), f(cy), f(s * 0.398), f(s * 0.01)))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="url(#knobCap)"/>' % (f(cx), f(cy), f(s * 0.39)))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#4b4641" stroke-opacity="0.7" stroke-width="%s"/>'
               % (f(cx), f(cy), f(s * 0.31), f(s * 0.008)))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="url(#%s)" stroke="#0d0c0b" stroke-width="%s"/>'
               % (f(cx), f(cy), f(s * 0.2), "spunWarm" if warm else "spun", f(s * 0.012)))
    for k in range(1, 5):
        out.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#fff" stroke-opacity="0.08" stroke-width="%s"/>'
                   % (f(cx), f(cy), f(s * 0.04 * k), f(s * 0.006)))
    # Pointer: a groove across the insert, a filled line on the cap.
    out.append('<path d="M%s %s L%s %s" stroke="#1c1a17" stroke-width="%s" stroke-linecap="round"/>'
               % (f(cx), f(cy - s * 0.05), f(cx), f(cy - s * 0.18), f(s * 0.04)))
    out.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
               % (f(cx), f(cy - s * 0.235), f(cx), f(cy - s * 0.37), AMBER if warm else CREAM,
                  f(s * 0.05)))
    return "".join(out)


def lens(cx, cy, r, fill="url(#darkLens)"):
    """An unlit lamp: chrome bezel, dark glass, a fixed glint."""
    return ('<circle cx="%s" cy="%s" r="%s" fill="#0a0908"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="url(#screwHead)" stroke="#0a0908" stroke-width="0.5"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="#0a0908" stroke-width="0.5"/>'
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#fff" fill-opacity="0.35"/>'
            % (f(cx), f(cy + 0.6), f(r + 2.2), f(cx), f(cy), f(r + 1.6), f(cx), f(cy), f(r), fill,
               f(cx - r * 0.35), f(cy - r * 0.42), f(r * 0.28), f(r * 0.16)))


def lit_lens(cx, cy, r, halo_r, core="url(#litLens)", halo="url(#halo)"):
    """The same lamp alight: the glass glowing and light spilling round it."""
    return ('<circle cx="%s" cy="%s" r="%s" fill="%s"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="%s"/>'
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#fff" fill-opacity="0.5"/>'
            % (f(cx), f(cy), f(halo_r), halo, f(cx), f(cy), f(r), core,
               f(cx - r * 0.35), f(cy - r * 0.42), f(r * 0.28), f(r * 0.16)))
