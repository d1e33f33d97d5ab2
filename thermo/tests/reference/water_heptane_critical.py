#!/usr/bin/env python3
"""Critical point of the feed water (1) / n-heptane (2), x1 = 0.2, Peng-Robinson,
classical one-fluid rule, kij = 0, at 90 significant digits (mpmath), for the
critical-point tests.

Critical data as the tests store them (32-bit floats): water 647.14 K,
22064 kPa, omega 0.344; n-heptane 540.2 K, 2740 kPa, omega 0.35;
R = 8.31451 kJ/(kmol K); Omega_a and Omega_b from the exact critical
conditions of the cubic.

The critical point of a binary of fixed composition: the molar Gibbs energy
g(x1) at T and p (the one volume root there) has g'' = 0 and g''' = 0 at the
feed. Both by central differences of 1e-15 in x1 at 90 digits; Newton in
(T, ln p), its Jacobian by differences of 1e-30, from 520 K and 3000 kPa.

Run: python3 water_heptane_critical.py
"""
from mpmath import mp, mpf, sqrt, log, exp, cbrt, polyroots
import struct

mp.dps = 90
R = mpf("8.31451")


def f32(v):
    return mpf(struct.unpack("f", struct.pack("f", v))[0])


COMPS = [(f32(647.14), f32(22064), f32(0.344)), (f32(540.2), f32(2740), f32(0.35))]
s = cbrt(2 ** mpf("4.5") + 13)
OB = -mpf(1) / 32 - 21 / (32 * s) + 3 * s / 32
OA = mpf(10) / 3 * OB * OB + mpf(4) / 3 * OB + mpf(1) / 3
D1, D2 = 1 + sqrt(2), 1 - sqrt(2)


def g(T, p, x1):
    """Molar Gibbs energy of mixing / RT (ideal part included) at the root of
    lower Gibbs energy."""
    x = [x1, 1 - x1]
    a, b = [], []
    for tc, pc, w in COMPS:
        m = mpf("0.37464") + mpf("1.54226") * w - mpf("0.26992") * w * w
        a.append(OA * R * R * tc * tc / pc * (1 + m * (1 - sqrt(T / tc))) ** 2)
        b.append(OB * R * tc / pc)
    am = sum(x[i] * x[j] * sqrt(a[i] * a[j]) for i in range(2) for j in range(2))
    bm = x[0] * b[0] + x[1] * b[1]
    A, B = am * p / (R * T) ** 2, bm * p / (R * T)
    u, w = D1 + D2, D1 * D2
    c = [1, (u - 1) * B - 1, A + w * B * B - u * B - u * B * B, -(A * B + w * B * B + w * B ** 3)]
    best = None
    for z in polyroots(c, maxsteps=200, extraprec=200):
        if abs(mp.im(z)) > mpf(10) ** -20:
            continue
        z = mp.re(z)
        for _ in range(10):
            z -= (((z + c[1]) * z + c[2]) * z + c[3]) / ((3 * z + 2 * c[1]) * z + c[2])
        if z <= B:
            continue
        gr = z - 1 - log(z - B) - A / (B * (D1 - D2)) * log((z + D1 * B) / (z + D2 * B))
        gm = gr + x[0] * log(x[0]) + x[1] * log(x[1])
        best = gm if best is None else min(best, gm)
    return best


def conditions(T, lnp, x1=mpf("0.2")):
    p, h = exp(lnp), mpf(10) ** -15
    v = [g(T, p, x1 + k * h) for k in (-2, -1, 0, 1, 2)]
    d2 = (v[3] - 2 * v[2] + v[1]) / h ** 2
    d3 = (v[4] - 2 * v[3] + 2 * v[1] - v[0]) / (2 * h ** 3)
    return d2, d3


if __name__ == "__main__":
    T, lnp = mpf(520), log(mpf(3000))
    for _ in range(60):
        r = conditions(T, lnp)
        e = mpf(10) ** -30
        a, b = conditions(T + e, lnp), conditions(T, lnp + e)
        J = [[(a[0] - r[0]) / e, (b[0] - r[0]) / e], [(a[1] - r[1]) / e, (b[1] - r[1]) / e]]
        det = J[0][0] * J[1][1] - J[0][1] * J[1][0]
        dT = (r[0] * J[1][1] - r[1] * J[0][1]) / det
        dl = (J[0][0] * r[1] - J[1][0] * r[0]) / det
        t = 1
        while abs(t * dT) > 5 or abs(t * dl) > mpf("0.1"):
            t /= 2
        T, lnp = T - t * dT, lnp - t * dl
        if abs(dT) < mpf(10) ** -25 and abs(dl) < mpf(10) ** -25:
            break
    print("x1 0.2: Tc %s K, pc %s kPa" % (mp.nstr(T, 12), mp.nstr(exp(lnp), 12)))
