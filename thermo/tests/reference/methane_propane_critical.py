#!/usr/bin/env python3
"""Bubble points of methane (1) / propane (2) close to the mixture critical
point, at 45 significant digits (mpmath), for the phi-phi tests.

Peng-Robinson, classical one-fluid rule, kij = 0.014, R = 8.31451 kJ/(kmol K);
Omega_a and Omega_b from the exact critical conditions of the cubic. Critical
data as the tests store them (32-bit floats): methane 190.564 K, 4599.2 kPa,
omega 0.01142 (Setzmann, Wagner 1991); propane 369.89 K, 4251.2 kPa,
omega 0.1521 (Lemmon, McLinden, Wagner 2009).

Each point: Newton on ln x_i phiL_i = ln y_i phiV_i in (ln p, y1) or
(T, y1), Jacobian by differences of 1e-25, volume roots of the cubic polished
by Newton at full precision; followed along x1 from far below the critical
composition. The critical composition at a temperature (pressure) follows
from (y1 - x1)^2, which falls linearly to 0 there: extrapolated from the last
points.

Run: python3 methane_propane_critical.py
"""
from mpmath import mp, mpf, sqrt, log, exp, cbrt, polyroots
import struct

mp.dps = 45
R = mpf("8.31451")


def f32(v):
    return mpf(struct.unpack("f", struct.pack("f", v))[0])


COMPS = [(f32(190.564), f32(4599.2), f32(0.01142)), (f32(369.89), f32(4251.2), f32(0.1521))]
KIJ = mpf("0.014")
s = cbrt(2 ** mpf("4.5") + 13)
OB = -mpf(1) / 32 - 21 / (32 * s) + 3 * s / 32
OA = mpf(10) / 3 * OB * OB + mpf(4) / 3 * OB + mpf(1) / 3
D1, D2 = 1 + sqrt(2), 1 - sqrt(2)


def ln_phi(T, p, x, phase):
    a, b = [], []
    for tc, pc, w in COMPS:
        m = mpf("0.37464") + mpf("1.54226") * w - mpf("0.26992") * w * w
        a.append(OA * R * R * tc * tc / pc * (1 + m * (1 - sqrt(T / tc))) ** 2)
        b.append(OB * R * tc / pc)
    aij = [[sqrt(a[i] * a[j]) * (1 - (KIJ if i != j else 0)) for j in range(2)] for i in range(2)]
    am = sum(x[i] * x[j] * aij[i][j] for i in range(2) for j in range(2))
    bm = x[0] * b[0] + x[1] * b[1]
    A, B = am * p / (R * T) ** 2, bm * p / (R * T)
    u, w = D1 + D2, D1 * D2
    c = [1, (u - 1) * B - 1, A + w * B * B - u * B - u * B * B, -(A * B + w * B * B + w * B ** 3)]
    zs = []
    for z in polyroots(c, maxsteps=200, extraprec=200):
        if abs(mp.im(z)) > mpf(10) ** -20:
            continue
        z = mp.re(z)
        for _ in range(10):
            z -= (((z + c[1]) * z + c[2]) * z + c[3]) / ((3 * z + 2 * c[1]) * z + c[2])
        if z > B:
            zs.append(z)
    Z = min(zs) if phase == 0 else max(zs)
    out = []
    for i in range(2):
        si = x[0] * aij[i][0] + x[1] * aij[i][1]
        out.append(b[i] / bm * (Z - 1) - log(Z - B) - A / (B * (D1 - D2)) * (2 * si / am - b[i] / bm)
                   * log((Z + D1 * B) / (Z + D2 * B)))
    return out


def bubble(x1, fixed, guess, y1, isotherm):
    def res(v, yy):
        T, p = (fixed, exp(v)) if isotherm else (v, fixed)
        lL = ln_phi(T, p, [x1, 1 - x1], 0)
        lV = ln_phi(T, p, [yy, 1 - yy], 1)
        return [log(x1) + lL[0] - log(yy) - lV[0], log(1 - x1) + lL[1] - log(1 - yy) - lV[1]]

    v = log(guess) if isotherm else guess
    h = mpf(10) ** -25
    for _ in range(200):
        r = res(v, y1)
        ra, rb = res(v + h, y1), res(v, y1 + h)
        J = [[(ra[0] - r[0]) / h, (rb[0] - r[0]) / h], [(ra[1] - r[1]) / h, (rb[1] - r[1]) / h]]
        det = J[0][0] * J[1][1] - J[0][1] * J[1][0]
        dv = (r[0] * J[1][1] - r[1] * J[0][1]) / det
        dy = (J[0][0] * r[1] - J[1][0] * r[0]) / det
        # keep the vapour away from the liquid (the trivial solution)
        t = 1
        while abs(y1 - t * dy - x1) < abs(y1 - x1) / 2:
            t /= 2
        v, y1 = v - t * dv, y1 - t * dy
        if abs(dv) < mpf(10) ** -35 and abs(dy) < mpf(10) ** -35:
            break
    return (exp(v) if isotherm else v), y1


def follow(points, fixed, guess, y1, isotherm):
    out = []
    for x1 in points:
        guess, y1 = bubble(mpf(x1), fixed, guess, y1, isotherm)
        out.append((mpf(x1), guess, y1))
    return out


def critical_x(rows):
    # (y - x)^2 linear in x near the critical point: the last two points
    # with y1 > x1. Beyond the critical point the equations go on with the
    # phases exchanged (the "liquid" x the less dense phase).
    rows = [r for r in rows if r[2] > r[0]]
    (xa, _, ya), (xb, _, yb) = rows[-2], rows[-1]
    ga, gb = (ya - xa) ** 2, (yb - xb) ** 2
    return xb - gb * (xb - xa) / (gb - ga)


if __name__ == "__main__":
    near = [0.80, 0.81, 0.812, 0.814, 0.8145, 0.815, 0.8152, 0.8153, 0.8154]
    rows = follow([0.5, 0.7, 0.78] + near, mpf(250), mpf(6350), mpf("0.91"), True)
    for x1, p, y1 in rows:
        print("250 K  x1 %-7s p %s kPa  y1 %s" % (mp.nstr(x1, 6), mp.nstr(p, 12), mp.nstr(y1, 10)))
    print("250 K  critical x1 ~", mp.nstr(critical_x(rows), 8))
    rows = follow([0.5, 0.6, 0.65, 0.68, 0.69, 0.70, 0.703, 0.705, 0.706, 0.7065, 0.7068, 0.707],
                  mpf(280), mpf(8000), mpf("0.8"), True)
    for x1, p, y1 in rows:
        print("280 K  x1 %-7s p %s kPa  y1 %s" % (mp.nstr(x1, 6), mp.nstr(p, 12), mp.nstr(y1, 10)))
    print("280 K  critical x1 ~", mp.nstr(critical_x(rows), 8))
    # Bubble temperatures at the pressure of x1 = 0.814 at 250 K.
    p814 = [r for r in follow([0.5, 0.7, 0.78, 0.80, 0.81, 0.814], mpf(250), mpf(6350),
                              mpf("0.91"), True)][-1][1]
    rows = follow([0.80, 0.81, 0.812, 0.813, 0.814, 0.8145], p814, mpf(251), mpf("0.83"), False)
    print("p = %s kPa" % mp.nstr(p814, 15))
    for x1, T, y1 in rows:
        print("T-x  x1 %-7s T %s K  y1 %s" % (mp.nstr(x1, 6), mp.nstr(T, 12), mp.nstr(y1, 10)))
    print("T-x  critical x1 ~", mp.nstr(critical_x(rows), 8))
