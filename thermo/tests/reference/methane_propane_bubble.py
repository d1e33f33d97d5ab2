#!/usr/bin/env python3
"""Reference bubble points of methane (1) / propane (2) for the phi-phi tests.

An independent solution of the Peng-Robinson and Soave-Redlich-Kwong
equations (classical one-fluid rule, kij = 0.014, R = 8.31451 kJ/(kmol K)):
textbook fugacity coefficients and a 2x2 Newton iteration on
ln x_i phiL_i = ln y_i phiV_i, followed along the curve from x1 = 0.01.
Critical data as stored (32-bit floats): methane 190.564 K, 4599.2 kPa,
omega 0.01142 (Setzmann, Wagner 1991); propane 369.89 K, 4251.2 kPa,
omega 0.1521 (Lemmon, McLinden, Wagner 2009).

Run: python3 methane_propane_bubble.py  (prints x1, T or p, y1, VL, VV;
then T, y1, VL, VV of x1 = 0.5 at 6000 to 8000 kPa)
"""
import math
import struct

R = 8.31451


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


COMPS = [tuple(map(f32, (190.564, 4599.2, 0.01142))), tuple(map(f32, (369.89, 4251.2, 0.1521)))]
KIJ = 0.014


def constants(eos):
    if eos == "PR":
        s = (2 ** 4.5 + 13.0) ** (1 / 3)
        ob = -1 / 32 - 21 / (32 * s) + 3 * s / 32
        return (10 / 3) * ob * ob + (4 / 3) * ob + 1 / 3, ob, 1 + math.sqrt(2), 1 - math.sqrt(2)
    k = 2 ** (1 / 3) - 1
    return 1 / (9 * k), k / 3, 1.0, 0.0


def cubic_roots(a, b, c):
    """Real roots of z^3 + a z^2 + b z + c, polished by Newton."""
    q = (a * a - 3 * b) / 9
    r = (2 * a ** 3 - 9 * a * b + 27 * c) / 54
    if r * r < q ** 3:
        th = math.acos(max(-1.0, min(1.0, r / math.sqrt(q ** 3))))
        zs = [-2 * math.sqrt(q) * math.cos((th + k * 2 * math.pi) / 3) - a / 3 for k in range(3)]
    else:
        big = -math.copysign((abs(r) + math.sqrt(r * r - q ** 3)) ** (1 / 3), r)
        zs = [big + (q / big if big else 0) - a / 3]
    out = []
    for z in zs:
        for _ in range(50):
            dz = (((z + a) * z + b) * z + c) / ((3 * z + 2 * a) * z + b)
            z -= dz
            if abs(dz) < 1e-16 * max(1.0, abs(z)):
                break
        out.append(z)
    return out


def ln_phi(eos, T, p, x, phase):
    oa, ob, d1, d2 = constants(eos)
    a, b = [], []
    for tc, pc, w in COMPS:
        m = (0.37464 + 1.54226 * w - 0.26992 * w * w) if eos == "PR" else (0.48 + 1.574 * w - 0.176 * w * w)
        a.append(oa * R * R * tc * tc / pc * (1 + m * (1 - math.sqrt(T / tc))) ** 2)
        b.append(ob * R * tc / pc)
    aij = [[math.sqrt(a[i] * a[j]) * (1 - (KIJ if i != j else 0)) for j in range(2)] for i in range(2)]
    am = sum(x[i] * x[j] * aij[i][j] for i in range(2) for j in range(2))
    bm = x[0] * b[0] + x[1] * b[1]
    A, B = am * p / (R * T) ** 2, bm * p / (R * T)
    u, w = d1 + d2, d1 * d2
    zs = [z for z in cubic_roots((u - 1) * B - 1, A + w * B * B - u * B - u * B * B,
                                 -(A * B + w * B * B + w * B ** 3)) if z > B]
    Z = min(zs) if phase == 0 else max(zs)
    lp = []
    for i in range(2):
        s = x[0] * aij[i][0] + x[1] * aij[i][1]
        lp.append(b[i] / bm * (Z - 1) - math.log(Z - B) - A / (B * (d1 - d2)) * (2 * s / am - b[i] / bm)
                  * math.log((Z + d1 * B) / (Z + d2 * B)))
    return lp, Z * R * T / p


def bubble(eos, x1, fixed, guess, y1, isotherm):
    """Newton on (T or ln p, y1); returns the point, y1, VL, VV."""
    def res(v, yy):
        T, p = (fixed, math.exp(v)) if isotherm else (v, fixed)
        lL, VL = ln_phi(eos, T, p, [x1, 1 - x1], 0)
        lV, VV = ln_phi(eos, T, p, [yy, 1 - yy], 1)
        return [math.log(x1) + lL[0] - math.log(yy) - lV[0],
                math.log(1 - x1) + lL[1] - math.log(1 - yy) - lV[1]], VL, VV

    v = math.log(guess) if isotherm else guess
    for _ in range(100):
        r, VL, VV = res(v, y1)
        h1, h2 = (1e-7 if isotherm else 1e-6 * v), 1e-7 * min(y1, 1 - y1)
        ra, rb = res(v + h1, y1)[0], res(v, y1 + h2)[0]
        J = [[(ra[0] - r[0]) / h1, (rb[0] - r[0]) / h2], [(ra[1] - r[1]) / h1, (rb[1] - r[1]) / h2]]
        det = J[0][0] * J[1][1] - J[0][1] * J[1][0]
        dv = (r[0] * J[1][1] - r[1] * J[0][1]) / det
        dy = (J[0][0] * r[1] - J[1][0] * r[0]) / det
        v, y1 = v - dv, y1 - dy
        if abs(dv) < 1e-13 * abs(v) and abs(dy) < 1e-13:
            break
    _, VL, VV = res(v, y1)
    return (math.exp(v) if isotherm else v), y1, VL, VV


if __name__ == "__main__":
    for eos in ("PR", "SRK"):
        p, y1 = 330.0, 0.33
        for k in range(1, 82):  # p-x at 250 K up to the critical point near x1 = 0.815
            p, y1, VL, VV = bubble(eos, k / 100, 250.0, p, y1, True)
            print(eos, "p-x 250 K", "%.2f %.6f %.6f %.5f %.5f" % (k / 100, p, y1, VL, VV))
        T, y1 = 330.0, 0.05
        for k in range(1, 100):  # T-x at 2000 kPa
            T, y1, VL, VV = bubble(eos, k / 100, 2000.0, T, y1, False)
            print(eos, "T-x 2000 kPa", "%.2f %.6f %.6f %.5f %.5f" % (k / 100, T, y1, VL, VV))
    T, y1 = 244.8, 0.925
    for p in (6000.0, 6500.0, 7000.0, 7500.0, 8000.0):  # x1 = 0.5 above the pc of propane
        T, y1, VL, VV = bubble("PR", 0.5, p, T, y1, False)
        print("PR", "x1 = 0.5", "%.0f kPa %.6f %.6f %.5f %.5f" % (p, T, y1, VL, VV))
