#pragma once

#include <QString>
#include <QtGlobal>

namespace gateway {

// SplitMix64: tiny, fast and, unlike the standard distributions, produces the
// same sequence on every platform and library version, which the gateway's
// "same seed, same market" promise depends on.
class Rng
{
public:
    explicit Rng(quint64 seed) : _state(seed) {}

    quint64 next()
    {
        constexpr quint64 kGamma = 0x9E3779B97F4A7C15ull;
        constexpr quint64 kMix1 = 0xBF58476D1CE4E5B9ull;
        constexpr quint64 kMix2 = 0x94D049BB133111EBull;
        quint64 z = (_state += kGamma);
        z = (z ^ (z >> 30)) * kMix1;
        z = (z ^ (z >> 27)) * kMix2;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double uniform()
    {
        constexpr int kMantissaBits = 53;
        constexpr double kScale = 1.0 / double(quint64(1) << kMantissaBits);
        return double(next() >> (64 - kMantissaBits)) * kScale;
    }

    double uniform(double low, double high) { return low + (high - low) * uniform(); }

    // Uniform in [low, high).
    int bounded(int low, int high) { return low + int(next() % quint64(high - low)); }

    QString hex(int digits)
    {
        constexpr int kHexPerWord = 16;
        QString text;
        while (text.size() < digits)
            text += QString::number(next(), 16).rightJustified(kHexPerWord, QLatin1Char('0'));
        return text.left(digits);
    }

private:
    quint64 _state;
};

} // namespace gateway
