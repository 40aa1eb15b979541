#!/usr/bin/env python3
"""Checks the shipped level layouts the way the game reads them.

Usage: check_levels.py [--dir DIR] [--preview N]... [LEVEL...]
Exits 1 when any level fails. Python 3 standard library only.
"""
import math
import os
import re
import sys
from collections import namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "levels"))
LEVEL_COUNT = 30

# Footprint half-extents (local x, local z) of every solid template.
SOLID = {
    "Wall_2": (1.0, 0.25), "Wall_4": (2.0, 0.25), "Wall_8": (4.0, 0.25), "Wall_12": (6.0, 0.25),
    "Pillar": (0.5, 0.5),
    "Box_G": (0.75, 0.75), "Box_G_Wide": (1.5, 0.75),
    "Box_Y": (0.75, 0.75), "Box_Y_Tall": (0.75, 0.75),
}
WALLS = {"Wall_2", "Wall_4", "Wall_8", "Wall_12"}
CRATES = {"Box_G", "Box_G_Wide", "Box_Y", "Box_Y_Tall"}
DECOR = {"Rug": (1.5, 1.5), "Plant": (0.3, 0.3)}
MARKERS = ("boundary_left", "boundary_right", "boundary_down", "boundary_top")
KNOWN = set(SOLID) | set(DECOR) | set(MARKERS) | {"ground"}

CELL = 0.25              # raster step, units
AGENT = 0.5              # agent radius, units
WIDE_AGENT = 0.75        # half of the narrowest gap allowed next to a dead pocket
START = (0.0, 2.0)       # player start (x, z)
START_CLEAR = 3.0        # no obstacle inside this radius of the start
BOUNDARY_DOWN = -3.0
GUARD_BAND_OFFSET = 20.0  # guards spawn at z >= boundary_down + this
MIN_BAND_FREE = 0.60

# Tutorial guard routes: ((start x, z, yaw degrees), (end x, z)) per guard.
TUTORIAL_ROUTES = {
    1: [((-3.0, 19.0, 90.0), (3.0, 19.0)),
        ((3.5, 23.5, 0.0), (3.5, 29.0))],
    2: [((-4.0, 17.0, 0.0), (-4.0, 23.0)),
        ((3.0, 26.0, 270.0), (-3.0, 26.0))],
}
ROUTE_CLEAR = 1.5
ROUTE_LEN = (3.0, 8.0)
ROUTE_Z = (14.0, 30.0)

NUMBER = re.compile(r"^-?(0|[1-9][0-9]*)(\.[0-9]+)?$")

Obj = namedtuple("Obj", "name x y z ex ey ez sx sy sz line")


def parse(text):
    """Returns (objects, errors) for one layout text, reading it like the game does."""
    errors = []
    if "\r" in text:
        errors.append("carriage return found: save with LF line ends")
    if not text.endswith("\n") or text.endswith("\n\n"):
        errors.append("file must end with exactly one newline")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    objs = []
    for number, line in enumerate(lines[1:], start=2):
        if line != line.rstrip(" \t"):
            errors.append("line %d: trailing whitespace" % number)
        tokens = line.split(" ")
        name = tokens[0]
        if name not in KNOWN:
            errors.append("line %d: unknown template %r" % (number, name))
            continue
        want = 10 if name == "ground" else 7
        if len(tokens) != want:
            errors.append("line %d: %s needs %d tokens, has %d" % (number, name, want, len(tokens)))
            continue
        if not all(NUMBER.match(t) for t in tokens[1:]):
            errors.append("line %d: numbers must be plain decimals: %r" % (number, line))
            continue
        values = [float(t) for t in tokens[1:]] + [1.0] * (10 - want)
        objs.append(Obj(name, *values, number))
    return objs, errors


def axes(yaw):
    """World (x, z) of the local +x and +z axes for a clockwise heading in degrees."""
    r = math.radians(yaw)
    c, s = math.cos(r), math.sin(r)
    return (c, -s), (s, c)


def half_extents(o):
    return SOLID.get(o.name) or DECOR.get(o.name)


def aabb(o):
    hx, hz = half_extents(o)
    (ax, az), (bx, bz) = axes(o.ey)
    ex = abs(ax) * hx + abs(bx) * hz
    ez = abs(az) * hx + abs(bz) * hz
    return (o.x - ex, o.z - ez, o.x + ex, o.z + ez)


def rect_distance(o, px, pz):
    """Distance from point (px, pz) to the rotated footprint of o (0 inside)."""
    hx, hz = half_extents(o)
    (ax, az), (bx, bz) = axes(o.ey)
    dx, dz = px - o.x, pz - o.z
    lx, lz = dx * ax + dz * az, dx * bx + dz * bz
    qx, qz = max(abs(lx) - hx, 0.0), max(abs(lz) - hz, 0.0)
    return math.hypot(qx, qz)


class Grid:
    """Cell-centred raster over the arena plus a one-unit margin."""

    def __init__(self, left, right, down, top):
        self.x0, self.z0 = left - 1.0, down - 1.0
        self.nx = int(round((right - left + 2.0) / CELL))
        self.nz = int(round((top - down + 2.0) / CELL))

    def centre(self, i, j):
        return self.x0 + (i + 0.5) * CELL, self.z0 + (j + 0.5) * CELL

    def index_range(self, lo, hi, origin, n):
        a = max(0, int(math.floor((lo - origin) / CELL - 0.5)))
        b = min(n - 1, int(math.ceil((hi - origin) / CELL - 0.5)))
        return a, b

    def cell_of(self, x, z):
        return int((x - self.x0) / CELL), int((z - self.z0) / CELL)


def flood(grid, walk, start):
    """4-connected flood fill over the walk mask; returns a reached mask."""
    reached = bytearray(len(walk))
    i, j = start
    k = j * grid.nx + i
    if not walk[k]:
        return reached
    reached[k] = 1
    stack = [k]
    nx = grid.nx
    while stack:
        k = stack.pop()
        i = k % nx
        for n in (k - nx, k + nx, k - 1 if i > 0 else -1, k + 1 if i < nx - 1 else -1):
            if 0 <= n < len(walk) and walk[n] and not reached[n]:
                reached[n] = 1
                stack.append(n)
    return reached


def covered_by(grid, reached, radius):
    """Cells within radius (units, plus grid slack) of a reached cell."""
    nx, nz = grid.nx, grid.nz
    reach = radius + CELL * 1.5
    r = int(math.ceil(reach / CELL))
    offsets = [(di, dj) for di in range(-r, r + 1) for dj in range(-r, r + 1)
               if (di * di + dj * dj) * CELL * CELL <= reach * reach]
    cover = bytearray(reached)
    for k in range(len(reached)):
        if not reached[k]:
            continue
        i, j = k % nx, k // nx
        border = (i == 0 or i == nx - 1 or j == 0 or j == nz - 1 or not reached[k - 1]
                  or not reached[k + 1] or not reached[k - nx] or not reached[k + nx])
        if not border:
            continue
        for di, dj in offsets:
            a, b = i + di, j + dj
            if 0 <= a < nx and 0 <= b < nz:
                cover[b * nx + a] = 1
    return cover


def segment_clearance(obstacles, p, q):
    """Smallest distance from the segment p-q to any obstacle footprint."""
    steps = max(1, int(math.hypot(q[0] - p[0], q[1] - p[1]) / 0.05))
    best = float("inf")
    for s in range(steps + 1):
        t = s / steps
        x, z = p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t
        for o in obstacles:
            best = min(best, rect_distance(o, x, z))
    return best


def check_routes(level, obstacles, bounds):
    errors = []
    left, right, down, top = bounds
    for n, ((sx, sz, yaw), (ex, ez)) in enumerate(TUTORIAL_ROUTES.get(level, []), start=1):
        length = math.hypot(ex - sx, ez - sz)
        if not ROUTE_LEN[0] <= length <= ROUTE_LEN[1]:
            errors.append("guard %d route is %.2f long" % (n, length))
        for z in (sz, ez):
            if not ROUTE_Z[0] <= z <= ROUTE_Z[1]:
                errors.append("guard %d route leaves z %g..%g" % (n, *ROUTE_Z))
        for x, z in ((sx, sz), (ex, ez)):
            if not (left + ROUTE_CLEAR <= x <= right - ROUTE_CLEAR and down <= z <= top - ROUTE_CLEAR):
                errors.append("guard %d route point (%g, %g) too near the boundary" % (n, x, z))
        clear = segment_clearance(obstacles, (sx, sz), (ex, ez))
        if clear < ROUTE_CLEAR:
            errors.append("guard %d route passes %.2f from an obstacle" % (n, clear))
        heading = math.degrees(math.atan2(ex - sx, ez - sz)) % 360.0
        if abs((heading - yaw + 180.0) % 360.0 - 180.0) > 1e-6:
            errors.append("guard %d start yaw %g does not face its end (%g)" % (n, yaw, heading))
    return errors


def analyse(objs, level=None):
    """Runs every structural and walkability check; returns a report dict."""
    rep = {"errors": [], "level": level}
    err = rep["errors"].append
    markers = {m: [o for o in objs if o.name == m] for m in MARKERS}
    for m, found in markers.items():
        if len(found) != 1:
            err("%s must appear once, found %d" % (m, len(found)))
    if rep["errors"]:
        return rep
    left, right = markers["boundary_left"][0].x, markers["boundary_right"][0].x
    down, top = markers["boundary_down"][0].z, markers["boundary_top"][0].z
    rep["bounds"] = (left, right, down, top)
    if not (left < 0 < right and down < START[1] < top):
        err("boundaries must surround the start")
        return rep
    if down != BOUNDARY_DOWN:
        err("boundary_down must be at z %g, is %g" % (BOUNDARY_DOWN, down))
    mid_x, mid_z = (left + right) / 2, (down + top) / 2
    for m, want in (("boundary_left", (left, mid_z)), ("boundary_right", (right, mid_z)),
                    ("boundary_down", (mid_x, down)), ("boundary_top", (mid_x, top))):
        o = markers[m][0]
        if (o.x, o.y, o.z) != (want[0], 0.0, want[1]):
            err("%s should sit at (%g, 0, %g)" % (m, want[0], want[1]))

    obstacles = [o for o in objs if o.name in SOLID]
    rep["counts"] = {
        "walls": sum(o.name in WALLS for o in objs),
        "crates": sum(o.name in CRATES for o in objs),
        "pillars": sum(o.name == "Pillar" for o in objs),
        "decor": sum(o.name in DECOR for o in objs),
    }
    outer = (left - 0.5, down - 0.5, right + 0.5, top + 0.5)
    for o in objs:
        if o.name in MARKERS or o.name == "ground":
            continue
        if o.y != 0.0 or o.ex != 0.0 or o.ez != 0.0:
            err("line %d: %s must stand on the floor upright" % (o.line, o.name))
        step = 90.0 if o.name in WALLS or o.name == "Pillar" else 45.0
        if o.ey % step != 0.0:
            err("line %d: %s yaw %g is not a multiple of %g" % (o.line, o.name, o.ey, step))
        x0, z0, x1, z1 = aabb(o)
        box = outer if o.name in WALLS else (left, down, right, top)
        if x0 < box[0] - 1e-6 or z0 < box[1] - 1e-6 or x1 > box[2] + 1e-6 or z1 > box[3] + 1e-6:
            err("line %d: %s at (%g, %g) sticks out of the arena" % (o.line, o.name, o.x, o.z))
    for o in obstacles:
        if rect_distance(o, *START) < START_CLEAR:
            err("line %d: %s is within %g of the player start" % (o.line, o.name, START_CLEAR))

    grid = Grid(left, right, down, top)
    nx, nz = grid.nx, grid.nz
    size = nx * nz
    dist = [9.0] * size
    wall = bytearray(size)
    kind = [""] * size
    reach = WIDE_AGENT + CELL
    for o in obstacles:
        x0, z0, x1, z1 = aabb(o)
        ia, ib = grid.index_range(x0 - reach, x1 + reach, grid.x0, nx)
        ja, jb = grid.index_range(z0 - reach, z1 + reach, grid.z0, nz)
        is_wall = o.name in WALLS
        sym = PREVIEW[o.name]
        for j in range(ja, jb + 1):
            row = j * nx
            cz = grid.z0 + (j + 0.5) * CELL
            for i in range(ia, ib + 1):
                d = rect_distance(o, grid.x0 + (i + 0.5) * CELL, cz)
                k = row + i
                if d < dist[k]:
                    dist[k] = d
                if d == 0.0:
                    wall[k] |= is_wall
                    if PREVIEW_RANK.index(sym) > (PREVIEW_RANK.index(kind[k]) if kind[k] else -1):
                        kind[k] = sym

    inside = bytearray(size)
    ground = bytearray(size)
    grounds = [o for o in objs if o.name == "ground"]
    for o in grounds:
        if o.y != 0.0 or o.ex or o.ey or o.ez or o.sy <= 0:
            err("line %d: ground must be unrotated with its top at y 0" % o.line)
        if (o.x - o.sx / 2 < outer[0] - 1e-6 or o.x + o.sx / 2 > outer[2] + 1e-6
                or o.z - o.sz / 2 < outer[1] - 1e-6 or o.z + o.sz / 2 > outer[3] + 1e-6):
            err("line %d: ground reaches past the walls" % o.line)
    frame_gaps = 0
    hole = None
    inner_wall = 0
    inner_cells = 0
    for j in range(nz):
        cz = grid.z0 + (j + 0.5) * CELL
        for i in range(nx):
            cx = grid.x0 + (i + 0.5) * CELL
            k = j * nx + i
            in_arena = left < cx < right and down < cz < top
            inside[k] = in_arena
            in_outer = outer[0] < cx < outer[2] and outer[1] < cz < outer[3]
            if in_outer:
                for g in grounds:
                    if abs(cx - g.x) < g.sx / 2 and abs(cz - g.z) < g.sz / 2:
                        ground[k] = 1
                        break
            if in_outer and not in_arena and not wall[k]:
                frame_gaps += 1
            if in_arena and (cx - left < CELL or right - cx < CELL or cz - down < CELL or top - cz < CELL):
                inner_cells += 1
                inner_wall += wall[k]
            if in_outer and not ground[k] and hole is None:
                hole = (cx, cz)
    if hole is not None:
        err("ground leaves the floor uncovered at (%g, %g)" % hole)
    if frame_gaps:
        err("enclosure has %d uncovered cells (gap in the outer walls)" % frame_gaps)
    if inner_cells and inner_wall / inner_cells > 0.5:
        err("outer walls stand inside the boundaries: move their inner faces onto the boundary lines")

    walk = bytearray(size)
    walk_wide = bytearray(size)
    free = bytearray(size)
    for k in range(size):
        if inside[k]:
            d = dist[k]
            free[k] = d > 0.0
            walk[k] = d >= AGENT
            walk_wide[k] = d >= WIDE_AGENT
    start = grid.cell_of(*START)
    reached = flood(grid, walk, start)
    walk_count = sum(walk)
    unreached = walk_count - sum(reached)
    rep["unreachable"] = unreached / walk_count if walk_count else 1.0
    cover = covered_by(grid, reached, AGENT)
    rep["pockets"] = sum(1 for k in range(size) if free[k] and not cover[k])
    cover_wide = covered_by(grid, flood(grid, walk_wide, start), WIDE_AGENT)
    rep["narrow"] = sum(1 for k in range(size) if free[k] and not cover_wide[k])
    if unreached:
        err("%d walkable cells (%.3f%%) cannot be reached from the start"
            % (unreached, 100 * rep["unreachable"]))
    if rep["pockets"]:
        err("%d floor cells sit in sealed pockets" % rep["pockets"])
    if rep["narrow"]:
        err("%d floor cells lie behind gaps narrower than %g" % (rep["narrow"], 2 * WIDE_AGENT))

    band_lo = down + GUARD_BAND_OFFSET
    band = [k for k in range(size) if inside[k] and grid.z0 + (k // nx + 0.5) * CELL > band_lo]
    rep["band_free"] = sum(free[k] for k in band) / len(band) if band else 0.0
    rep["band_walk"] = sum(walk[k] for k in band) / len(band) if band else 0.0
    if rep["band_free"] < MIN_BAND_FREE:
        err("guard band is only %.0f%% free" % (100 * rep["band_free"]))

    if level in TUTORIAL_ROUTES:
        for e in check_routes(level, obstacles, (left, right, down, top)):
            err(e)
    rep.update(grid=grid, kind=kind, reached=reached, walk=walk, objs=objs,
               dead=bytearray(f and not (c and w) for f, c, w in zip(free, cover, cover_wide)))
    return rep


def check_text(text, level=None):
    objs, errors = parse(text)
    rep = analyse(objs, level)
    rep["errors"] = errors + rep["errors"]
    return rep


PREVIEW = {name: sym for sym, names in (("#", WALLS), ("o", {"Pillar"}), ("Y", {"Box_Y_Tall"}),
                                          ("y", {"Box_Y"}), ("g", {"Box_G", "Box_G_Wide"})) for name in names}
PREVIEW_RANK = "gyYo#"


def preview(rep):
    """ASCII map, top of the arena first; one character is 0.5 wide and 1 deep.

    # wall, o pillar, g/y/Y crates, ~ rug, p plant, @ start, ! walkable but unreached,
    x floor in a pocket or behind a narrow gap, . floor.
    """
    left, right, down, top = rep["bounds"]
    grid, reached, walk, dead, kind = rep["grid"], rep["reached"], rep["walk"], rep["dead"], rep["kind"]
    decor = [o for o in rep["objs"] if o.name in DECOR]
    per_x, per_z = int(0.5 / CELL), int(1.0 / CELL)
    rows = []
    for bj in range(grid.nz // per_z - 1, -1, -1):
        line = []
        for bi in range(grid.nx // per_x):
            cells = [(bj * per_z + dj) * grid.nx + bi * per_x + di for dj in range(per_z) for di in range(per_x)]
            cx, cz = grid.centre(bi * per_x + per_x / 2 - 0.5, bj * per_z + per_z / 2 - 0.5)
            solid = max((PREVIEW_RANK.index(kind[k]) for k in cells if kind[k]), default=None)
            if solid is not None:
                ch = PREVIEW_RANK[solid]
            elif not (left < cx < right and down < cz < top):
                ch = " "
            elif any(walk[k] and not reached[k] for k in cells):
                ch = "!"
            elif any(dead[k] for k in cells):
                ch = "x"
            elif math.hypot(cx - START[0], cz - START[1]) < 0.6:
                ch = "@"
            elif any(o.name == "Plant" and rect_distance(o, cx, cz) < 0.4 for o in decor):
                ch = "p"
            elif any(o.name == "Rug" and rect_distance(o, cx, cz) == 0.0 for o in decor):
                ch = "~"
            else:
                ch = "."
            line.append(ch)
        rows.append("".join(line))
    return "\n".join(rows)


def summary_line(n, rep):
    left, right, down, top = rep["bounds"]
    c = rep["counts"]
    return ("Level_%-2d %4gx%-4g walls %3d crates %3d pillars %3d decor %3d | band free %3.0f%% walk %3.0f%%"
            " | unreachable %.3f%% pockets %d narrow %d | %s"
            % (n, right - left, top - down, c["walls"], c["crates"], c["pillars"], c["decor"],
               100 * rep["band_free"], 100 * rep["band_walk"], 100 * rep["unreachable"],
               rep["pockets"], rep["narrow"], "OK" if not rep["errors"] else "FAIL"))


def main(argv):
    folder, previews, levels = DEFAULT_DIR, [], []
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--dir":
            folder = args.pop(0)
        elif a == "--preview":
            previews.append(int(args.pop(0)))
        else:
            levels.append(int(a))
    levels = levels or list(range(1, LEVEL_COUNT + 1))
    failed = 0
    for n in levels:
        path = os.path.join(folder, "Level_%d.txt" % n)
        try:
            with open(path, "rb") as f:
                text = f.read().decode("utf-8")
        except OSError as e:
            print("Level_%d: cannot read %s (%s)" % (n, path, e.strerror))
            failed += 1
            continue
        rep = check_text(text, n)
        if "bounds" in rep and "counts" in rep and "band_free" in rep:
            print(summary_line(n, rep))
        else:
            print("Level_%d: FAIL" % n)
        for e in rep["errors"]:
            print("    " + e)
        failed += bool(rep["errors"])
        if n in previews and "grid" in rep:
            print(preview(rep))
    for n in TUTORIAL_ROUTES:
        for g, ((sx, sz, yaw), (ex, ez)) in enumerate(TUTORIAL_ROUTES[n], start=1):
            print("tutorial level %d guard %d: start (%g, 0, %g) yaw %g -> end (%g, 0, %g)"
                  % (n, g, sx, sz, yaw, ex, ez))
    print("%d of %d levels pass" % (len(levels) - failed, len(levels)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
