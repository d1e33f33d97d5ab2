#pragma once
// Point sizes are chosen for the screen: layouts measure fonts at the
// screen's resolution, while a painter resolves point sizes at its device's
// (1200 dpi for PDF, 72 for SVG, a printer's). While a DevicePointScale for
// such a device lives, PointScale() gives the factor that keeps a text's size
// in canvas pixels and thus relative to the chart; on the screen it is 1.
class QPaintDevice;

namespace platform {

// Factor of the current painting on this thread (1 outside one).
double PointScale();

class DevicePointScale {
public:
    explicit DevicePointScale(const QPaintDevice* device);
    ~DevicePointScale();
    DevicePointScale(const DevicePointScale&) = delete;
    DevicePointScale& operator=(const DevicePointScale&) = delete;

private:
    double old_;
};

}  // namespace platform
