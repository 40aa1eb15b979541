#!/usr/bin/env python3
"""Writes assets/levels/Level_1.txt .. Level_30.txt from the per-level plans below.

Deterministic: every level uses its own fixed seed; a layout that fails the checker is
drawn again with the next seed, so the written files always pass check_levels.py.
Usage: generate_levels.py [--dir DIR] [LEVEL...]
"""
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the tool folder free of caches
import check_levels as ck  # noqa: E402

BASE_SEED = 7331
ATTEMPTS = 60
AISLE = 2.5          # free width kept between clusters and in every corridor, units
STRIP = 3.0          # free hallway kept between a partition and a room/maze band
EPS = 1e-6
ENTRY_TOP = 14.0     # top of the entry lobby (guards start above z 17)

# Crate clusters at yaw 0: (template, dx, dz, yaw). Pieces of one cluster touch.
SHAPES = {
    "g1": [("Box_G", 0, 0, 0)],
    "y1": [("Box_Y", 0, 0, 0)],
    "t1": [("Box_Y_Tall", 0, 0, 0)],
    "gw": [("Box_G_Wide", 0, 0, 0)],
    "gg": [("Box_G", -0.75, 0, 0), ("Box_Y", 0.75, 0, 0)],
    "wt": [("Box_G_Wide", -0.75, 0, 0), ("Box_Y_Tall", 1.5, 0, 0)],
    "L": [("Box_G_Wide", 0, 0, 0), ("Box_Y", -0.75, 1.5, 0)],
    "T": [("Box_G_Wide", 0, 0, 0), ("Box_Y_Tall", 0, 1.5, 0)],
    "block": [("Box_G", -0.75, -0.75, 0), ("Box_Y", 0.75, -0.75, 0), ("Box_G_Wide", 0, 0.75, 0)],
    "wide2": [("Box_G_Wide", 0, -0.75, 0), ("Box_G_Wide", 0, 0.75, 0)],
    "talls": [("Box_Y_Tall", -1.5, 0, 0), ("Box_Y_Tall", 0, 0, 0), ("Box_Y", 1.5, 0, 0)],
    "diag": [("Box_G", 0, 0, 45)],
    "diagy": [("Box_Y", 0, 0, 45)],
    "cont": [("Box_Y_Tall", -1.5, 0.75, 0), ("Box_Y_Tall", 0, 0.75, 0), ("Box_Y_Tall", 1.5, 0.75, 0),
             ("Box_G_Wide", -0.75, -0.75, 0), ("Box_G", 1.5, -0.75, 0)],
    "cont4": [("Box_Y_Tall", -2.25, 0, 0), ("Box_Y_Tall", -0.75, 0, 0), ("Box_Y_Tall", 0.75, 0, 0),
              ("Box_Y_Tall", 2.25, 0, 0)],
    "crane": [("Pillar", -0.5, -0.5, 0), ("Pillar", 0.5, -0.5, 0), ("Pillar", -0.5, 0.5, 0),
              ("Pillar", 0.5, 0.5, 0)],
}
RECT_SHAPES = ["g1", "y1", "t1", "gw", "gg", "wt", "block", "wide2", "talls", "cont", "cont4", "crane"]
HALL_SHAPES = ["g1", "y1", "t1", "gw", "gg", "wt", "L", "T", "block", "wide2", "talls", "diag", "diagy"]
ROW_UNITS = [("Box_G_Wide", 3.0), ("Box_G", 1.5), ("Box_Y", 1.5), ("Box_Y_Tall", 1.5), ("Box_G_Wide", 3.0)]

THEME_NAMES = {
    "hall": "Hall", "rows": "Warehouse", "shelves": "Stockroom", "offices": "Offices", "maze": "Maze",
    "courtyard": "Courtyard", "docks": "Docks", "compound": "Compound",
}

# Level plans: band themes from the bottom up, and whether a wall closes the entry lobby.
PLANS = {
    3: ("Crate Rows", ["rows"], False),
    4: ("Back Offices", ["offices"], False),
    5: ("Colonnade", ["courtyard"], False),
    6: ("Container Quay", ["docks"], False),
    7: ("Hedge Maze", ["maze"], False),
    8: ("Stockroom", ["shelves"], True),
    9: ("Outbuildings", ["compound"], True),
    10: ("Loading Bay", ["hall", "offices"], False),
    11: ("Cloister", ["maze", "courtyard"], True),
    12: ("Harbour Sheds", ["docks", "compound"], True),
    13: ("Supply Office", ["shelves", "offices"], True),
    14: ("Garden Labyrinth", ["courtyard", "maze"], True),
    15: ("Depot", ["rows", "compound"], True),
    16: ("Harbour Master", ["offices", "docks"], True),
    17: ("Archive", ["maze", "shelves"], True),
    18: ("Market Square", ["compound", "courtyard", "rows"], True),
    19: ("Customs House", ["docks", "maze", "offices"], True),
    20: ("Headquarters", ["offices", "compound", "rows"], True),
    21: ("Old Library", ["shelves", "maze", "courtyard"], True),
    22: ("Shipyard", ["docks", "offices", "compound"], True),
    23: ("Catacombs", ["maze", "rows", "offices"], True),
    24: ("Palace Grounds", ["courtyard", "compound", "shelves"], True),
    25: ("Freight Terminal", ["rows", "maze", "docks", "offices"], True),
    26: ("Embassy", ["compound", "offices", "courtyard", "maze"], True),
    27: ("Dry Dock", ["docks", "shelves", "compound", "rows"], True),
    28: ("Ministry", ["offices", "maze", "compound", "courtyard"], True),
    29: ("Smugglers' Port", ["rows", "docks", "maze", "offices"], True),
    30: ("Fortress", ["compound", "maze", "offices", "shelves", "courtyard"], True),
}
BAND_WEIGHT = {"maze": 1.2, "offices": 1.2, "compound": 1.1}
STRUCTURED = {"maze", "offices"}


def fmt(v):
    v = round(v, 3)
    if v == 0:
        return "0"
    return ("%.3f" % v).rstrip("0").rstrip(".")


def snap(v, step=0.25):
    return round(v / step) * step


def size_of(n):
    """Arena width and depth (units) of level n."""
    if n <= 2:
        return 14, 35
    return 18 + 2 * round((n - 3) * 13 / 27), 45 + 2 * (n - 3)


def piece_box(name, x, z, yaw):
    hx, hz = ck.SOLID.get(name) or ck.DECOR[name]
    (ax, az), (bx, bz) = ck.axes(yaw)
    ex = abs(ax) * hx + abs(bx) * hz
    ez = abs(az) * hx + abs(bz) * hz
    return (x - ex, z - ez, x + ex, z + ez)


def rotate(dx, dz, yaw):
    (ax, az), (bx, bz) = ck.axes(yaw)
    return dx * ax + dz * bx, dx * az + dz * bz


def union(boxes):
    return (min(b[0] for b in boxes), min(b[1] for b in boxes),
            max(b[2] for b in boxes), max(b[3] for b in boxes))


def shape_pieces(shape, x, z, rot):
    out = []
    for name, dx, dz, yaw in SHAPES[shape]:
        wx, wz = rotate(dx, dz, rot)
        out.append((name, snap(x + wx, 0.125), snap(z + wz, 0.125), (yaw + rot) % 360))
    return out


def gap(a, b):
    """(overlap?, distance) between two axis-aligned boxes."""
    dx = max(b[0] - a[2], a[0] - b[2])
    dz = max(b[1] - a[3], a[1] - b[3])
    return (dx < -EPS and dz < -EPS), math.hypot(max(dx, 0.0), max(dz, 0.0))


def door_centres(lo, hi, width, count, rng, step=0.5):
    """Door centres on a wall line lo..hi leaving wall pieces of 0 or >= 2 units."""
    def ok(seg):
        return abs(seg) < EPS or seg >= 2.0 - EPS

    for _ in range(200):
        cands = []
        c = lo + width / 2
        while c <= hi - width / 2 + EPS:
            cands.append(c)
            c += step
        rng.shuffle(cands)
        chosen = []
        for c in cands:
            if len(chosen) == count:
                break
            trial = sorted(chosen + [c])
            edges = [lo] + [e for d in trial for e in (d - width / 2, d + width / 2)] + [hi]
            segs = [edges[i + 1] - edges[i] for i in range(0, len(edges), 2)]
            if all(ok(s) for s in segs):
                chosen = trial
        if len(chosen) == count:
            return chosen
        count -= 1
        if count == 0:
            break
    return []


class Layout:
    """One level being built: objects, their boxes for spacing, and areas kept free."""

    def __init__(self, n, rng):
        w, h = size_of(n)
        self.n, self.rng = n, rng
        self.left, self.right = -w / 2, w / 2
        self.down, self.top = ck.BOUNDARY_DOWN, ck.BOUNDARY_DOWN + h
        self.objs = []
        self.boxes = []
        self.keepouts = []
        self.decor = []

    # -- raw placement -------------------------------------------------------------
    def put(self, name, x, z, yaw=0.0, kind="crate"):
        self.objs.append((name, x, z, yaw % 360))
        self.boxes.append(piece_box(name, x, z, yaw) + (kind,))

    def wall(self, x0, z0, x1, z1):
        """Wall pieces covering an axis-aligned centre line, longest pieces first."""
        along_x = abs(z1 - z0) < EPS
        lo, hi = (min(x0, x1), max(x0, x1)) if along_x else (min(z0, z1), max(z0, z1))
        length = hi - lo
        assert length >= 2.0 - EPS, "wall run shorter than 2: %r" % ((x0, z0, x1, z1),)
        spans, pos = [], lo
        while hi - pos >= 2.0 - EPS:
            piece = next(p for p in (12, 8, 4, 2) if p <= hi - pos + EPS)
            spans.append((pos, piece))
            pos += piece
        if hi - pos > EPS:
            spans.append((hi - 2.0, 2))
        for start, piece in spans:
            mid = start + piece / 2
            if along_x:
                self.put("Wall_%d" % piece, mid, z0, 0, "wall")
            else:
                self.put("Wall_%d" % piece, x0, mid, 90, "wall")

    def wall_doors(self, x0, z0, x1, z1, doors, width, depth=2.5):
        """Wall along a centre line with door gaps (centres along the line)."""
        along_x = abs(z1 - z0) < EPS
        lo, hi = (min(x0, x1), max(x0, x1)) if along_x else (min(z0, z1), max(z0, z1))
        edges = [lo]
        for d in sorted(doors):
            edges += [d - width / 2, d + width / 2]
            a, b = d - width / 2 - 0.5, d + width / 2 + 0.5
            if along_x:
                self.keepouts.append((a, z0 - depth, b, z0 + depth))
            else:
                self.keepouts.append((x0 - depth, a, x0 + depth, b))
        edges.append(hi)
        for i in range(0, len(edges), 2):
            a, b = edges[i], edges[i + 1]
            if b - a > EPS:
                if along_x:
                    self.wall(a, z0, b, z0)
                else:
                    self.wall(x0, a, x0, b)

    def add_decor(self, name, x, z, yaw=0.0):
        self.decor.append((name, x, z, yaw))

    # -- spacing rules ---------------------------------------------------------------
    def fits(self, box, clear=AISLE, flush=True, within=None):
        x0, z0, x1, z1 = box
        lim = within or (self.left, self.down, self.right, self.top)
        if x0 < lim[0] - EPS or z0 < lim[1] - EPS or x1 > lim[2] + EPS or z1 > lim[3] + EPS:
            return False
        sx, sz = ck.START
        if math.hypot(max(x0 - sx, sx - x1, 0), max(z0 - sz, sz - z1, 0)) < ck.START_CLEAR + 1.0:
            return False
        for k in self.keepouts:
            if gap(box, k)[0]:
                return False
        for b in self.boxes:
            overlap, d = gap(box, b)
            if overlap:
                return False
            if d < clear - EPS and not (flush and d < EPS and b[4] == "wall"):
                return False
        return True

    def cluster(self, pieces, clear=AISLE, flush=True, within=None):
        """Places touching pieces as one block if the block keeps the spacing rules."""
        box = union([piece_box(n, x, z, y) for n, x, z, y in pieces])
        if not self.fits(box, clear, flush, within):
            return False
        for n, x, z, y in pieces:
            self.put(n, x, z, y, "pillar" if n == "Pillar" else "crate")
        return True

    def shape(self, shape, x, z, rot=0, **kw):
        if shape not in RECT_SHAPES:
            kw["flush"] = False    # a notched block against a wall would leave a dead pocket
        return self.cluster(shape_pieces(shape, x, z, rot), **kw)

    def shape_extent(self, shape, rot):
        return union([piece_box(n, x, z, y) for n, x, z, y in shape_pieces(shape, 0, 0, rot)])

    # -- output ----------------------------------------------------------------------
    def enclose(self):
        l, r, d, t = self.left, self.right, self.down, self.top
        self.wall(l, d - 0.25, r, d - 0.25)
        self.wall(l, t + 0.25, r, t + 0.25)
        self.wall(l - 0.25, d - 0.5, l - 0.25, t + 0.5)
        self.wall(r + 0.25, d - 0.5, r + 0.25, t + 0.5)

    def text(self, header):
        l, r, d, t = self.left, self.right, self.down, self.top
        mx, mz = (l + r) / 2, (d + t) / 2
        lines = [header,
                 "ground %s 0 %s 0 0 0 %s 1 %s" % (fmt(mx), fmt(mz), fmt(r - l + 1), fmt(t - d + 1)),
                 "boundary_left %s 0 %s 0 0 0" % (fmt(l), fmt(mz)),
                 "boundary_right %s 0 %s 0 0 0" % (fmt(r), fmt(mz)),
                 "boundary_down %s 0 %s 0 0 0" % (fmt(mx), fmt(d)),
                 "boundary_top %s 0 %s 0 0 0" % (fmt(mx), fmt(t))]
        for name, x, z, yaw in self.objs:
            lines.append("%s %s 0 %s 0 %s 0" % (name, fmt(x), fmt(z), fmt(yaw)))
        for name, x, z, yaw in self.decor:
            box = piece_box(name, x, z, yaw)
            inside = (box[0] >= l - EPS and box[2] <= r + EPS and box[1] >= d - EPS and box[3] <= t + EPS)
            if inside and not any(gap(box, b)[0] for b in self.boxes):
                lines.append("%s %s 0 %s 0 %s 0" % (name, fmt(x), fmt(z), fmt(yaw)))
        return "\n".join(lines) + "\n"


# -- band themes: each fills x left..right, z z0..z1 ------------------------------------
def theme_hall(lay, z0, z1, density=1.0, flush_bias=0.35):
    rng = lay.rng
    x0, x1 = lay.left, lay.right
    target = max(2, int((x1 - x0) * (z1 - z0) / 30.0 * density))
    placed, tries = 0, target * 40
    while placed < target and tries > 0:
        tries -= 1
        shape = rng.choice(HALL_SHAPES)
        rot = rng.choice((0, 90))
        ex0, ez0, ex1, ez1 = lay.shape_extent(shape, rot)
        if z1 - z0 < ez1 - ez0:
            continue
        z = snap(rng.uniform(z0 - ez0, z1 - ez1))
        if rng.random() < flush_bias and shape in RECT_SHAPES:
            x = x0 - ex0 if rng.random() < 0.5 else x1 - ex1
        else:
            x = snap(rng.uniform(x0 - ex0, x1 - ex1))
        if lay.shape(shape, x, z, rot, within=(x0, z0, x1, z1)):
            placed += 1


def theme_rows(lay, z0, z1, vertical=None):
    """Warehouse: rows of touching crates, cross aisles cut through every row."""
    rng = lay.rng
    if vertical is None:
        vertical = rng.random() < 0.4
    u0, u1 = (z0, z1) if vertical else (lay.left, lay.right)
    v0, v1 = (lay.left, lay.right) if vertical else (z0, z1)
    v = v0 + rng.choice((2.5, 3.0))
    while v + 1.5 <= v1 - 2.5:
        runs, run = [], []
        u = u0 + rng.choice((0.0, 0.0, 2.5, 3.0))
        want = rng.uniform(5.0, 11.0)
        while True:
            name, size = rng.choice(ROW_UNITS)
            if u + size > u1 + EPS:
                break
            run.append((name, u, size))
            u += size
            if sum(s for _, _, s in run) >= want:
                runs.append(run)
                run = []
                u += rng.choice((2.5, 3.0, 3.5, 4.0))
                want = rng.uniform(4.5, 12.0)
        if run:
            runs.append(run)
        while runs and 0 < u1 - (runs[-1][-1][1] + runs[-1][-1][2]) < AISLE - EPS:
            runs[-1].pop()
            if not runs[-1]:
                runs.pop()
        for run in runs:
            pieces = []
            for name, start, size in run:
                cu, cv = start + size / 2, v + 0.75
                if vertical:
                    pieces.append((name, cv, cu, 90))
                else:
                    pieces.append((name, cu, cv, 0))
            lay.cluster(pieces, within=(lay.left, z0, lay.right, z1))
        v += 1.5 + rng.choice((2.5, 3.0, 3.5))


def theme_shelves(lay, z0, z1):
    """Stockroom: long shelving walls along z with crates stored against them."""
    rng = lay.rng
    x = lay.left + rng.choice((3.0, 3.5))
    while x + 3.5 <= lay.right - 3.0 + EPS:
        z = z0 + 3.0
        while z + 4.0 <= z1 - 3.0 + EPS:
            length = min(rng.choice((4, 8, 8, 12)), int((z1 - 3.0 - z) // 4) * 4)
            if length < 4:
                break
            wx = x + 1.75
            pieces = []
            for side in (-1, 1):
                slot = 0
                while slot * 1.5 + 1.5 <= length + EPS:
                    if rng.random() < 0.55:
                        run = rng.randint(1, 3)
                        for s in range(slot, min(slot + run, int(length // 1.5))):
                            name = rng.choice(("Box_G", "Box_Y", "Box_Y_Tall", "Box_G"))
                            pieces.append((name, wx + side * 1.0, z + s * 1.5 + 0.75, 0))
                        slot += run + 2
                    else:
                        slot += 1
            box = union([(wx - 1.75, z, wx + 1.75, z + length)])
            if lay.fits(box, flush=False):
                lay.wall(wx, z, wx, z + length)
                for p in pieces:
                    lay.put(*p)
            z += length + rng.choice((3.0, 3.5, 4.0))
        x += 3.5 + rng.choice((3.0, 3.5, 4.0))
    theme_hall(lay, z0, z1, density=0.4, flush_bias=0.0)


def furnish_room(lay, fx0, fz0, fx1, fz1, back):
    """Rug, a desk or crate stack and a plant for one room (faces given)."""
    rng = lay.rng
    w, h = fx1 - fx0, fz1 - fz0
    if w >= 5 and h >= 5:
        lay.add_decor("Rug", snap((fx0 + fx1) / 2, 0.5), snap((fz0 + fz1) / 2, 0.5))
    inner = (fx0, fz0, fx1, fz1)
    shape = rng.choice(("gw", "gg", "g1", "t1", "wt", "block"))
    for _ in range(12):
        rot = rng.choice((0, 90))
        ex0, ez0, ex1, ez1 = lay.shape_extent(shape, rot)
        if ex1 - ex0 > w - 2 * 2.0 and back is None:
            continue
        z = snap(rng.uniform(fz0 - ez0, fz1 - ez1)) if fz1 - ez1 > fz0 - ez0 else fz0 - ez0
        if back == "left":
            x = fx0 - ex0
        elif back == "right":
            x = fx1 - ex1
        else:
            x = snap((fx0 + fx1) / 2)
        if lay.shape(shape, x, z, rot, clear=2.0, within=inner):
            break
    corner = rng.choice(((fx0 + 0.35, fz0 + 0.35), (fx1 - 0.35, fz1 - 0.35),
                         (fx0 + 0.35, fz1 - 0.35), (fx1 - 0.35, fz0 + 0.35)))
    lay.add_decor("Plant", snap(corner[0], 0.05), snap(corner[1], 0.05))


def theme_offices(lay, z0, z1, top_outer):
    """Office floor: room columns between corridors that run the depth of the band."""
    rng = lay.rng
    x0, x1 = lay.left, lay.right
    w = x1 - x0
    ncorr = 1 if w < 30 else 2
    cw = rng.choice((3.0, 3.5, 4.0))
    ncol = ncorr + 1
    room = snap((w - ncorr * (cw + 1.0)) / ncol, 0.5)
    cols, corridors = [], []
    face = x0
    for c in range(ncol):
        right = x1 if c == ncol - 1 else face + room
        cols.append((face, right))
        if c < ncol - 1:
            a = right + 0.25
            corridors.append((a, a + cw + 0.5))
            face = a + cw + 0.75
    bottom_line = z0 + 0.25
    top_line = z1 if top_outer else z1 - 0.25
    # room boundaries along z per column (centre lines)
    col_lines = []
    for c in range(ncol):
        lines, z = [bottom_line], bottom_line
        while True:
            hgt = rng.choice((6.0, 6.5, 7.0, 8.0))
            if top_line - (z + hgt) < 6.0:
                break
            z += hgt
            lines.append(z)
        lines.append(top_line)
        col_lines.append(lines)
    # doors of each corridor wall: wall index -> list of centres
    door_w = 3.0
    wall_doors = {}
    for c in range(ncol):
        lines = col_lines[c]
        sides = []
        if c > 0:
            sides.append(("R", c - 1))      # right wall of corridor c-1 is this column's left
        if c < ncol - 1:
            sides.append(("L", c))
        for i in range(len(lines) - 1):
            lo = lines[i] + (0.25 if i > 0 else 0.25)
            hi = lines[i + 1] - (0.25 if (i + 1 < len(lines) - 1 or not top_outer) else 0.0)
            use = sides if len(sides) == 1 or rng.random() < 0.35 else [rng.choice(sides)]
            # door edges stay 0.75 inside the room and 2 from the corridor wall's ends
            dlo = max(lo + 0.75, z0 + 2.0) + door_w / 2
            dhi = min(hi - 0.75, z1 - 2.0) - door_w / 2
            for side in use:
                centre = snap((dlo + dhi) / 2 + rng.choice((-0.5, 0.0, 0.5)), 0.25)
                wall_doors.setdefault(side, []).append(min(max(centre, dlo), dhi))
    for k, (a, b) in enumerate(corridors):
        for side, xline in (("L", a), ("R", b)):
            lay.wall_doors(xline, z0, xline, z1, wall_doors.get((side, k), []), door_w)
    for c, (fx0, fx1) in enumerate(cols):
        lines = col_lines[c]
        back = "left" if c == 0 else ("right" if c == ncol - 1 else None)
        for i, zl in enumerate(lines):
            if i == len(lines) - 1 and top_outer:
                continue
            span_lo, span_hi = fx0, fx1
            doors = []
            if 0 < i < len(lines) - 1 and rng.random() < 0.35 and span_hi - span_lo >= 5.0:
                doors = door_centres(span_lo, span_hi, door_w, 1, rng)
            lay.wall_doors(span_lo, zl, span_hi, zl, doors, door_w)
        for i in range(len(lines) - 1):
            fz0 = lines[i] + 0.25
            fz1 = lines[i + 1] - (0.25 if (i + 1 < len(lines) - 1 or not top_outer) else 0.0)
            ix0 = fx0 if c == 0 else fx0
            furnish_room(lay, ix0, fz0, fx1, fz1, back)


def theme_maze(lay, z0, z1, top_outer, pitch=5.5):
    """Corridor maze: walls between posts on a grid, a spanning tree plus loops."""
    rng = lay.rng
    x0, x1 = lay.left, lay.right
    c = max(3, round((x1 - x0) / pitch))
    xs = [snap(x0 + i * (x1 - x0) / c, 0.5) for i in range(c + 1)]
    xs[0], xs[-1] = x0, x1
    zb = z0 + 0.5
    zt = z1 if top_outer else z1 - 0.5
    r = max(2, round((zt - zb) / pitch))
    zs = [snap(zb + j * (zt - zb) / r, 0.5) for j in range(r + 1)]
    zs[0], zs[-1] = zb, zt
    # closed[('v', i, j)]: wall on x = xs[i] between zs[j] and zs[j+1]; ('h', i, j): on z = zs[j]
    closed = {}
    for i in range(1, c):
        for j in range(r):
            closed[("v", i, j)] = True
    for i in range(c):
        for j in range(0, r + 1):
            if j == r and top_outer:
                continue
            closed[("h", i, j)] = True
    seen, stack = {(0, 0)}, [(0, 0)]
    while stack:
        ci, cj = stack[-1]
        nbrs = [(ci + di, cj + dj) for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1))
                if 0 <= ci + di < c and 0 <= cj + dj < r and (ci + di, cj + dj) not in seen]
        if not nbrs:
            stack.pop()
            continue
        ni, nj = rng.choice(nbrs)
        if ni != ci:
            closed[("v", max(ci, ni), cj)] = False
        else:
            closed[("h", ci, max(cj, nj))] = False
        seen.add((ni, nj))
        stack.append((ni, nj))
    inner = [k for k, v in closed.items() if v and (k[0] == "v" or 0 < k[2] < r)]
    for k in rng.sample(inner, int(len(inner) * 0.15)):
        closed[k] = False
    for j in ([0] if top_outer else [0, r]):
        for i in rng.sample(range(c), max(2, c // 2)):
            closed[("h", i, j)] = False
    for (kind, i, j), is_closed in closed.items():
        if not is_closed:
            continue
        if kind == "h":
            a = xs[i] + (0.5 if i > 0 else 0.0)
            b = xs[i + 1] - (0.5 if i + 1 < c else 0.0)
            lay.wall(a, zs[j], b, zs[j])
        else:
            a = zs[j] + 0.5
            b = zs[j + 1] - (0.0 if (j + 1 == r and top_outer) else 0.5)
            lay.wall(xs[i], a, xs[i], b)
    for i in range(1, c):
        for j in range(r + (0 if top_outer else 1)):
            walls = [closed.get(k, False) for k in
                     (("h", i - 1, j), ("h", i, j), ("v", i, j - 1), ("v", i, j))]
            if any(walls) or rng.random() < 0.5:
                lay.put("Pillar", xs[i], zs[j], 0, "wall")
    for _ in range(max(1, c * r // 6)):
        i, j = rng.randrange(c), rng.randrange(r)
        lay.add_decor("Rug", snap((xs[i] + xs[i + 1]) / 2, 0.5), snap((zs[j] + zs[j + 1]) / 2, 0.5))


def theme_courtyard(lay, z0, z1):
    """Courtyard: colonnades along both walls, a fountain, benches and crates between."""
    rng = lay.rng
    x0, x1 = lay.left, lay.right
    step = rng.choice((4.0, 4.5, 5.0))
    z = z0 + 3.5
    while z <= z1 - 3.5:
        for px in (x0 + 3.5, x1 - 3.5):
            lay.cluster([("Pillar", px, z, 0)])
        if rng.random() < 0.4:
            lay.add_decor("Plant", x0 + 0.35, z + step / 2)
            lay.add_decor("Plant", x1 - 0.35, z + step / 2)
        z += step
    cx, cz = snap((x0 + x1) / 2), snap((z0 + z1) / 2, 0.5)
    if lay.shape(rng.choice(("block", "wide2", "crane")), cx, cz):
        for dz in (3.5, -3.5):
            lay.add_decor("Rug", cx, cz + dz)
    if x1 - x0 >= 28:
        for a in range(0, 360, 45):
            r = math.radians(a)
            lay.cluster([("Pillar", snap(cx + 5.5 * math.sin(r), 0.5), snap(cz + 5.5 * math.cos(r), 0.5), 0)])
    theme_hall(lay, z0, z1, density=0.8, flush_bias=0.0)


def theme_docks(lay, z0, z1):
    """Container yard: container stacks in lanes, cranes and a bollard line."""
    rng = lay.rng
    x0, x1 = lay.left, lay.right
    qz = z1 - 3.0
    for x in range(int(x0) + 3, int(x1) - 2, 4):
        lay.cluster([("Pillar", x + 0.5, qz, 0)])
    rot = rng.choice((0, 90))
    shape = rng.choice(("cont", "cont4"))
    ex0, ez0, ex1, ez1 = lay.shape_extent(shape, rot)
    bw, bh = ex1 - ex0, ez1 - ez0
    lane_x, lane_z = rng.choice((3.0, 3.5)), rng.choice((3.0, 3.5, 4.0))
    z = z0 + lane_z
    while z + bh <= qz - 3.0:
        x = x0 + rng.choice((0.0, lane_x))
        while x + bw <= x1 + EPS:
            if rng.random() < 0.8:
                pick = shape if rng.random() < 0.75 else rng.choice(("cont", "cont4", "wide2", "talls"))
                e = lay.shape_extent(pick, rot)
                lay.shape(pick, snap(x - e[0]), snap(z - e[1]), rot, within=(x0, z0, x1, qz - 0.5))
            x += bw + lane_x
        z += bh + lane_z
    for _ in range(2):
        lay.shape("crane", snap(rng.uniform(x0 + 4, x1 - 4), 0.5), snap(rng.uniform(z0 + 3, qz - 3), 0.5))
    theme_hall(lay, z0, z1, density=0.4, flush_bias=0.5)


def theme_compound(lay, z0, z1):
    """Yard with small buildings of one or two rooms, crates between them."""
    rng = lay.rng
    x0, x1 = lay.left, lay.right
    door_w = 3.0
    tries = 60
    while tries > 0:
        tries -= 1
        bw = rng.choice((7.5, 8.0, 9.0, 10.0, 11.0, 12.0))
        bh = rng.choice((7.0, 7.5, 8.0, 9.0, 10.0))
        if bw > x1 - x0 - 7 or bh > z1 - z0 - 6:
            continue
        bx = snap(rng.uniform(x0 + 3.25, x1 - 3.25 - bw), 0.5)
        bz = snap(rng.uniform(z0 + 3.25, z1 - 3.25 - bh), 0.5)
        if not lay.fits((bx - 0.25, bz - 0.25, bx + bw + 0.25, bz + bh + 0.25), clear=3.0, flush=False,
                        within=(x0, z0, x1, z1)):
            continue
        split = bw >= 10.0
        xm = snap(bx + bw / 2, 0.5)
        rooms = [(bx, xm), (xm, bx + bw)] if split else [(bx, bx + bw)]
        doors = {"b": [], "t": [], "l": [], "r": []}
        for ri, (ra, rb) in enumerate(rooms):
            sides = ["b", "t"] + (["l"] if ri == 0 else []) + (["r"] if ri == len(rooms) - 1 else [])
            want = rng.choice((1, 1, 2))
            for side in rng.sample(sides, len(sides)):
                if want == 0:
                    break
                if side in ("b", "t"):
                    # margins keep every wall piece >= 2 across the corner and the divider
                    lo = ra + (1.75 if ri == 0 else 1.0)
                    hi = rb - (1.75 if ri == len(rooms) - 1 else 1.0)
                    got = door_centres(lo, hi, door_w, 1, rng)
                else:
                    got = door_centres(bz + 0.25, bz + bh - 0.25, door_w, 1, rng)
                doors[side] += got
                want -= len(got)
        lay.wall_doors(bx - 0.25, bz, bx + bw + 0.25, bz, doors["b"], door_w)
        lay.wall_doors(bx - 0.25, bz + bh, bx + bw + 0.25, bz + bh, doors["t"], door_w)
        lay.wall_doors(bx, bz + 0.25, bx, bz + bh - 0.25, doors["l"], door_w)
        lay.wall_doors(bx + bw, bz + 0.25, bx + bw, bz + bh - 0.25, doors["r"], door_w)
        if split:
            lay.wall_doors(xm, bz + 0.25, xm, bz + bh - 0.25,
                           door_centres(bz + 0.25, bz + bh - 0.25, door_w, 1, rng), door_w)
        for ri, (ra, rb) in enumerate(rooms):
            fx0 = ra + 0.25
            fx1 = rb - 0.25
            furnish_room(lay, fx0, bz + 0.25, fx1, bz + bh - 0.25, None)
    theme_hall(lay, z0, z1, density=0.8, flush_bias=0.3)


def entry_lobby(lay, top):
    """Safe entry zone: a little cover at the sides, plants in the corners."""
    rng = lay.rng
    for side in (0, 1):
        for _ in range(20):
            shape = rng.choice(("gw", "block", "wt", "gg", "t1", "wide2"))
            rot = rng.choice((0, 90))
            ex0, ez0, ex1, ez1 = lay.shape_extent(shape, rot)
            x = lay.left - ex0 if side == 0 else lay.right - ex1
            z = snap(rng.uniform(4.0, top - 3.0 - ez1))
            if lay.shape(shape, x, z, rot, within=(lay.left, lay.down, lay.right, top)):
                break
    if lay.right - lay.left >= 26:
        theme_hall(lay, 6.0, top, density=0.15, flush_bias=0.0)
    lay.add_decor("Plant", lay.left + 0.35, lay.down + 0.35)
    lay.add_decor("Plant", lay.right - 0.35, lay.down + 0.35)


def partition(lay, z):
    rng = lay.rng
    w = lay.right - lay.left
    width = rng.choice((3.0, 3.5, 4.0))
    count = max(2, round(w / 13))
    doors = door_centres(lay.left + 2.0, lay.right - 2.0, width, count, rng)
    lay.wall(lay.left, z, lay.left + 2.0, z)
    lay.wall(lay.right - 2.0, z, lay.right, z)
    lay.wall_doors(lay.left + 2.0, z, lay.right - 2.0, z, doors, width, depth=3.0)


def build(n, seed):
    rng = random.Random(seed)
    lay = Layout(n, rng)
    lay.enclose()
    title, themes, entry_wall = PLANS[n]
    entry_top = ENTRY_TOP
    if entry_wall:
        partition(lay, entry_top)
    span = lay.top - entry_top
    weights = [BAND_WEIGHT.get(t, 1.0) for t in themes]
    cuts = [entry_top]
    acc = 0.0
    for wgt in weights[:-1]:
        acc += wgt
        cuts.append(snap(entry_top + span * acc / sum(weights), 0.5))
    cuts.append(lay.top)
    for z in cuts[1:-1]:
        partition(lay, z)
    for k, theme in enumerate(themes):
        lo = cuts[k] + (0.25 if (k > 0 or entry_wall) else 0.0)
        top_outer = k == len(themes) - 1
        hi = cuts[k + 1] - (0.0 if top_outer else 0.25)
        if theme in STRUCTURED:
            lo += STRIP
            hi -= 0.0 if top_outer else STRIP
        if theme == "hall":
            theme_hall(lay, lo, hi)
        elif theme == "rows":
            theme_rows(lay, lo, hi)
        elif theme == "shelves":
            theme_shelves(lay, lo, hi)
        elif theme == "offices":
            theme_offices(lay, lo, hi, top_outer)
        elif theme == "maze":
            theme_maze(lay, lo, hi, top_outer, pitch=rng.choice((4.5, 5.0)))
        elif theme == "courtyard":
            theme_courtyard(lay, lo, hi)
        elif theme == "docks":
            theme_docks(lay, lo, hi)
        elif theme == "compound":
            theme_compound(lay, lo, hi)
    entry_lobby(lay, entry_top - 0.25)
    names = ", ".join(THEME_NAMES[t].lower() for t in themes)
    header = "Level %d - %s (%s): name x y z ex ey ez [sx sy sz]" % (n, title, names)
    return lay.text(header)


# -- the two tutorial yards, laid out by hand around their guard routes ----------------
TUTORIALS = {
    1: ("Training Yard", [
        ("Box_G_Wide", -5.5, 8.0, 0), ("Box_Y", 6.25, 10.25, 0),
        ("Box_G_Wide", -5.5, 15.0, 0), ("Box_Y_Tall", 6.25, 16.5, 0),
        ("Box_G_Wide", 0.0, 26.0, 90),
        ("Box_Y_Tall", -6.25, 31.25, 0), ("Box_G", 6.25, 31.25, 0),
    ], [("Plant", -6.65, -2.65), ("Plant", 6.65, -2.65), ("Rug", -3.5, 27.5)]),
    2: ("Crossing", [
        ("Box_G", 6.25, 7.0, 0), ("Box_Y_Tall", -6.25, 9.5, 0),
        ("Box_Y", -1.75, 14.0, 0), ("Wall_4", 2.0, 20.0, 0),
        ("Box_G", 6.25, 22.5, 0), ("Box_G_Wide", -5.5, 28.5, 0),
        ("Box_Y_Tall", 1.75, 31.25, 0),
    ], [("Plant", -6.65, -2.65), ("Plant", 6.65, -2.65), ("Rug", 2.0, 23.5)]),
}


def build_tutorial(n):
    title, pieces, decor = TUTORIALS[n]
    lay = Layout(n, random.Random(BASE_SEED))
    lay.enclose()
    for name, x, z, yaw in pieces:
        lay.put(name, x, z, yaw, "wall" if name in ck.WALLS else "crate")
    for name, x, z in decor:
        lay.add_decor(name, x, z)
    return lay.text("Level %d - Tutorial: %s: name x y z ex ey ez [sx sy sz]" % (n, title))


def generate(n):
    """Returns (text, attempts) for level n: the first seed whose layout passes."""
    if n in TUTORIALS:
        return build_tutorial(n), 1
    for attempt in range(ATTEMPTS):
        text = build(n, BASE_SEED + 1009 * n + attempt)
        if not ck.check_text(text, n)["errors"]:
            return text, attempt + 1
    raise SystemExit("level %d: no passing layout in %d attempts" % (n, ATTEMPTS))


def main(argv):
    folder, levels = ck.DEFAULT_DIR, []
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--dir":
            folder = args.pop(0)
        else:
            levels.append(int(a))
    os.makedirs(folder, exist_ok=True)
    for n in levels or range(1, ck.LEVEL_COUNT + 1):
        text, attempts = generate(n)
        with open(os.path.join(folder, "Level_%d.txt" % n), "w", newline="\n") as f:
            f.write(text)
        print("Level_%d written (seed attempt %d)" % (n, attempts))


if __name__ == "__main__":
    main(sys.argv[1:])
