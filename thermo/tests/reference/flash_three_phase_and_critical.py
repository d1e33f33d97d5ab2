#!/usr/bin/env python3
"""Reference flashes of two binaries under Peng-Robinson for the phi-phi tests.

Textbook PR (classical one-fluid rule, kij as given) with Omega_a and
Omega_b from their closed forms (0.4572355289, 0.0777960739), the
critical data as 32-bit floats (as stored); no part of the engine is used.
Each split: the lower convex hull of g(x2) = sum x ln x + sum x ln phi
(the root of lower g at each point) on a grid places the two phases, a
2x2 Newton on equal fugacities in mpmath (40 digits) settles them, and
the tangent-plane distance of every grid phase (both roots) from each
phase of the split, and from the feed, is scanned: a split is stable where
no grid phase lies below either phase's plane.

  - methane (1) / n-hexane (2), kij 0.03, z1 0.95, 2633.24 kPa, at
    174.2326 K and 174.235 K (just above the three-phase line);
  - nitrogen (1) / ethane (2), kij 0.05, z1 0.05, 5428.445 kPa, 302.3378 K
    (two kelvin below the feed's critical point).
Each feed exact and as 32-bit fractions normalised in double.

Run: python3 flash_three_phase_and_critical.py
"""
import math
import struct

import mpmath as mp

mp.mp.dps = 40


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


S = (2 ** 4.5 + 13.0) ** (1 / 3)
OB = -1 / 32 - 21 / (32 * S) + 3 * S / 32
OA = (10 / 3) * OB * OB + (4 / 3) * OB + 1 / 3
D1, D2 = 1 + math.sqrt(2), 1 - math.sqrt(2)


class Pr:
    def __init__(self, comps, kij, T, num=float):
        self.num = num
        self.T = T
        self.a, self.b = [], []
        for tc, pc, w in comps:
            tc, pc, w = f32(tc), f32(pc), f32(w)
            m = 0.37464 + 1.54226 * w - 0.26992 * w * w
            sq = mp.sqrt(T / tc) if num is not float else math.sqrt(T / tc)
            self.a.append(num(OA) * tc * tc / pc * (1 + m * (1 - sq)) ** 2)
            self.b.append(num(OB) * tc / pc)
        k = num(kij)
        self.aij = [[self.a[0], (self.a[0] * self.a[1]) ** 0.5 * (1 - k)],
                    [(self.a[0] * self.a[1]) ** 0.5 * (1 - k), self.a[1]]]

    def roots(self, x, p):
        """Compressibility roots above B, with A, B (a and b over R T, R cancels)."""
        am = sum(x[i] * x[j] * self.aij[i][j] for i in range(2) for j in range(2))
        bm = x[0] * self.b[0] + x[1] * self.b[1]
        A, B = am * p / self.T ** 2, bm * p / self.T
        u, w = 2, -1
        c2, c1, c0 = (u - 1) * B - 1, A + w * B * B - u * B - u * B * B, -(A * B + w * B * B + w * B ** 3)
        if self.num is float:
            zs = [r.real for r in cubic(c2, c1, c0)]
        else:
            zs = [mp.re(r) for r in mp.polyroots([1, c2, c1, c0], maxsteps=200, extraprec=200)
                  if abs(mp.im(r)) < mp.mpf(10) ** -25]
        return am, bm, A, B, [z for z in zs if z > B]

    def lnphi(self, x, p, phase):
        """ln phi_i on the liquid (0), vapour (1) root or that of lower g (-1); and g."""
        am, bm, A, B, zs = self.roots(x, p)
        log = math.log if self.num is float else mp.log
        out = []
        for Z in sorted(zs):
            lp = []
            for i in range(2):
                s = x[0] * self.aij[i][0] + x[1] * self.aij[i][1]
                lp.append(self.b[i] / bm * (Z - 1) - log(Z - B) - A / (B * (D1 - D2)) *
                          (2 * s / am - self.b[i] / bm) * log((Z + D1 * B) / (Z + D2 * B)))
            g = sum(x[i] * (log(x[i]) + lp[i]) for i in range(2) if x[i] > 0)
            out.append((g, lp, Z))
        if phase == 0:
            return out[0]
        if phase == 1:
            return out[-1]
        return min(out, key=lambda t: t[0])


def cubic(c2, c1, c0):
    """Real roots of z^3 + c2 z^2 + c1 z + c0, Newton-polished."""
    q = (c2 * c2 - 3 * c1) / 9
    r = (2 * c2 ** 3 - 9 * c2 * c1 + 27 * c0) / 54
    if r * r < q ** 3:
        th = math.acos(max(-1.0, min(1.0, r / math.sqrt(q ** 3))))
        zs = [-2 * math.sqrt(q) * math.cos((th + k * 2 * math.pi) / 3) - c2 / 3 for k in range(3)]
    else:
        big = -math.copysign((abs(r) + math.sqrt(r * r - q ** 3)) ** (1 / 3), r)
        zs = [big + (q / big if big else 0) - c2 / 3]
    out = []
    for z in zs:
        for _ in range(60):
            d = ((3 * z + 2 * c2) * z + c1)
            if d == 0:
                break
            dz = (((z + c2) * z + c1) * z + c0) / d
            z -= dz
            if abs(dz) < 1e-16 * max(1.0, abs(z)):
                break
        out.append(complex(z))
    return out


def grid(z2):
    """x2 of the trial phases: uniform, towards both pure components, dense about z2."""
    g = [k / 20000 for k in range(1, 20000)]
    g += [10 ** (-12 + 10 * k / 60) for k in range(60)]
    g += [1 - 10 ** (-12 + 10 * k / 60) for k in range(60)]
    g += [z2 + 0.05 * (k / 20000 - 0.5) for k in range(20001)]
    return sorted(set(v for v in g if 0 < v < 1))


def hull(m, p, z2):
    """The segment of the lower convex hull of g(x2) over the grid that holds z2."""
    pts = [(v, m.lnphi([1 - v, v], p, -1)[0]) for v in grid(z2)]
    h = []
    for q in pts:
        while len(h) >= 2 and (h[-1][0] - h[-2][0]) * (q[1] - h[-2][1]) - \
                (h[-1][1] - h[-2][1]) * (q[0] - h[-2][0]) <= 0:
            h.pop()
        h.append(q)
    for a, b in zip(h, h[1:]):
        if a[0] <= z2 <= b[0] and b[0] - a[0] > 2e-5:
            return a[0], b[0]
    return None


def settle(comps, kij, T, p, z2, x2, y2):
    """Newton on ln x_i phi_i(x) = ln y_i phi_i(y) in (x2, y2), 40 digits."""
    m = Pr(comps, kij, mp.mpf(T), mp.mpf)
    x2, y2 = mp.mpf(x2), mp.mpf(y2)
    # The phase richer in component 2 is on the root of lower g either way.
    def res(a, b):
        la = m.lnphi([1 - a, a], p, -1)[1]
        lb = m.lnphi([1 - b, b], p, -1)[1]
        return [mp.log(1 - a) + la[0] - mp.log(1 - b) - lb[0], mp.log(a) + la[1] - mp.log(b) - lb[1]]
    for _ in range(60):
        r = res(x2, y2)
        h = mp.mpf(10) ** -20
        ra, rb = res(x2 + h, y2), res(x2, y2 + h)
        J = [[(ra[0] - r[0]) / h, (rb[0] - r[0]) / h], [(ra[1] - r[1]) / h, (rb[1] - r[1]) / h]]
        det = J[0][0] * J[1][1] - J[0][1] * J[1][0]
        dx = (r[0] * J[1][1] - r[1] * J[0][1]) / det
        dy = (J[0][0] * r[1] - J[1][0] * r[0]) / det
        x2, y2 = x2 - dx, y2 - dy
        if abs(dx) + abs(dy) < mp.mpf(10) ** -30:
            break
    res_max = max(abs(v) for v in res(x2, y2))
    eta = (z2 - x2) / (y2 - x2)
    return x2, y2, eta, res_max


def min_tpd(m, p, w2):
    """Least tangent-plane distance over the grid (both roots) from the phase w2."""
    g0, lp, _ = m.lnphi([1 - w2, w2], p, -1)
    mu = [math.log(1 - w2) + lp[0], math.log(w2) + lp[1]]
    best = math.inf
    for v in grid(w2):
        for ph in (0, 1):
            _, l, _ = m.lnphi([1 - v, v], p, ph)
            t = (1 - v) * (math.log(1 - v) + l[0] - mu[0]) + v * (math.log(v) + l[1] - mu[1])
            best = min(best, t)
    return best


def case(name, comps, kij, T, p, z1):
    z1f = f32(z1)
    z2f = f32(1 - z1)
    for label, z2 in (("exact", 1 - z1), ("32-bit", z2f / (z1f + z2f))):
        m = Pr(comps, kij, T)
        seg = hull(m, p, z2)
        print(name, label, "T %.4f p %.3f z1 %.10f" % (T, p, 1 - z2))
        if seg is None:
            print("  one phase on the grid")
            continue
        x2, y2, eta, r = settle(comps, kij, T, p, z2, seg[0], seg[1])
        # Name the phase of the larger molar volume the vapour.
        mm = Pr(comps, kij, T)
        Vx = mm.lnphi([1 - float(x2), float(x2)], p, -1)[2]
        Vy = mm.lnphi([1 - float(y2), float(y2)], p, -1)[2]
        if Vx > Vy:
            x2, y2, eta = y2, x2, 1 - eta
        print("  feed tpd min %.3e" % min_tpd(m, p, z2))
        print("  eta(V) %.9f  liquid x1 %.9f  vapour y1 %.9f  |d ln f| %.1e" %
              (float(eta), 1 - float(x2), 1 - float(y2), float(r)))
        print("  tpd min from the liquid %.2e, from the vapour %.2e" %
              (min_tpd(m, p, float(x2)), min_tpd(m, p, float(y2))))


if __name__ == "__main__":
    methane, hexane = (190.56, 4599, 0.011), (507.6, 3025, 0.301)
    nitrogen, ethane = (126.2, 3398, 0.037), (305.32, 4872, 0.099)
    for T in (174.2326, 174.235):
        case("methane/n-hexane PR kij 0.03", [methane, hexane], 0.03, T, 2633.24, 0.95)
    case("nitrogen/ethane PR kij 0.05", [nitrogen, ethane], 0.05, 302.3378, 5428.445, 0.05)
