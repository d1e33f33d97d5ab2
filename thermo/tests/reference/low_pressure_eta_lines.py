#!/usr/bin/env python3
"""Reference pressures of p(T, eta) far below the critical region, PR.

Textbook Peng-Robinson (classical one-fluid rule, kij as given), Omega_a and
Omega_b from their closed forms, the critical data as 32-bit floats (as
stored); no part of the engine is used. At the given T and eta(V) Newton in
mpmath (40 digits) on
    ln K_i + ln phi_i(y) - ln phi_i(x) = 0,  sum (y_i - x_i) = 0,
x_i = z_i / (1 + eta (K_i - 1)), y_i = K_i x_i, unknowns ln K_1, ln K_2,
ln p; the liquid on the smallest compressibility root, the vapour on the
largest, from Raoult's law with Wilson's vapour pressures. The pressures
lie far below a tenth of the lower critical pressure.

Run: python3 low_pressure_eta_lines.py
"""
import math
import struct

import mpmath as mp

mp.mp.dps = 40


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


S = (mp.mpf(2) ** mp.mpf(4.5) + 13) ** (mp.mpf(1) / 3)
OB = -mp.mpf(1) / 32 - 21 / (32 * S) + 3 * S / 32
OA = mp.mpf(10) / 3 * OB * OB + mp.mpf(4) / 3 * OB + mp.mpf(1) / 3
D1, D2 = 1 + mp.sqrt(2), 1 - mp.sqrt(2)


def ln_phi(comps, kij, T, p, x, vapour):
    a, b = [], []
    for tc, pc, w in comps:
        tc, pc, w = mp.mpf(f32(tc)), mp.mpf(f32(pc)), mp.mpf(f32(w))
        m = mp.mpf("0.37464") + mp.mpf("1.54226") * w - mp.mpf("0.26992") * w * w
        a.append(OA * tc * tc / pc * (1 + m * (1 - mp.sqrt(T / tc))) ** 2)
        b.append(OB * tc / pc)
    aij = [[mp.sqrt(a[i] * a[j]) * (1 - (0 if i == j else mp.mpf(kij))) for j in range(2)]
           for i in range(2)]
    am = sum(x[i] * x[j] * aij[i][j] for i in range(2) for j in range(2))
    bm = x[0] * b[0] + x[1] * b[1]
    A, B = am * p / T ** 2, bm * p / T  # (R cancels: a over R^2, b over R)
    c2, c1, c0 = B - 1, A - 3 * B * B - 2 * B, -(A * B - B * B - B ** 3)
    zs = [r.real for r in mp.polyroots([1, c2, c1, c0], maxsteps=200, extraprec=200)
          if abs(r.imag) < mp.mpf(10) ** -30 and r.real > B]
    Z = max(zs) if vapour else min(zs)
    out = []
    for i in range(2):
        s = sum(x[j] * aij[i][j] for j in range(2))
        out.append(b[i] / bm * (Z - 1) - mp.log(Z - B) - A / (B * (D1 - D2)) *
                   (2 * s / am - b[i] / bm) * mp.log((Z + D1 * B) / (Z + D2 * B)))
    return out


def solve(comps, kij, z, T, eta):
    T, eta = mp.mpf(T), mp.mpf(eta)
    z = [mp.mpf(v) for v in z]

    def residual(u):
        K = [mp.exp(u[0]), mp.exp(u[1])]
        p = mp.exp(u[2])
        x = [z[i] / (1 + eta * (K[i] - 1)) for i in range(2)]
        y = [K[i] * x[i] for i in range(2)]
        sx, sy = sum(x), sum(y)
        lx = ln_phi(comps, kij, T, p, [v / sx for v in x], False)
        ly = ln_phi(comps, kij, T, p, [v / sy for v in y], True)
        return [u[i] + ly[i] - lx[i] for i in range(2)] + [sy - sx]

    # Start: Raoult with Wilson's vapour pressures; p where the split holds.
    ps = [f32(pc) * math.exp(5.373 * (1 + f32(w)) * (1 - f32(tc) / float(T)))
          for tc, pc, w in comps]
    lo, hi = math.log(min(ps)) - 5, math.log(max(ps)) + 5
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        g = sum(float(z[i]) * (ps[i] / math.exp(mid) - 1) /
                (1 + float(eta) * (ps[i] / math.exp(mid) - 1)) for i in range(2))
        lo, hi = (mid, hi) if g > 0 else (lo, mid)
    u = [mp.log(ps[0] / math.exp(lo)), mp.log(ps[1] / math.exp(lo)), mp.mpf(lo)]
    for _ in range(100):
        r = residual(u)
        if max(abs(v) for v in r) < mp.mpf(10) ** -30:
            break
        h = mp.mpf(10) ** -20
        J = mp.matrix(3, 3)
        for j in range(3):
            v = list(u)
            v[j] += h
            rd = residual(v)
            for i in range(3):
                J[i, j] = (rd[i] - r[i]) / h
        d = mp.lu_solve(J, mp.matrix([-v for v in r]))
        f = min(1, mp.mpf("0.5") / max(abs(d[j]) for j in range(3)))
        u = [u[j] + f * d[j] for j in range(3)]
    return mp.exp(u[2]), max(abs(v) for v in residual(u))


CASES = [
    ("C1/nC8 PR kij 0.04, z1 0.95", [(190.56, 4599, 0.011), (568.7, 2490, 0.399)], 0.04,
     [0.95, 0.05], 219.057992, 0.97),
    ("N2/nC4 PR kij 0.08, z1 0.95", [(126.2, 3398, 0.037), (425.12, 3796, 0.2)], 0.08,
     [0.95, 0.05], 129.408443, 0.97),
]

for name, comps, kij, z, T, eta in CASES:
    p, r = solve(comps, kij, z, T, eta)
    print(f"{name}, T {T} K, eta {eta}: p {mp.nstr(p, 12)} kPa (residual {mp.nstr(r, 3)})")
