/*
 * Reduces a sound to the share of its energy in nine octave bands, so that overall loudness drops
 * out, and compares two sounds by the distance between those shares.
 */
#include "tools/soundgen/Timbre.h"

#include <cmath>

namespace soundgen {

std::vector<double> OctaveProfile(const Sound& sound)
{
    std::vector<double> energies;
    double total = 0.0;
    for (double centre = 63.0; centre < 17000.0; centre *= 2.0) {
        double energy = 0.0;
        for (const Signal* channel : {&sound.left, &sound.right}) {
            if (channel->empty())
                continue;
            Signal band = *channel;
            // Two sections make the band's skirts steep enough to keep neighbours apart.
            BandPass(band, sound.rate, centre, 1.4);
            BandPass(band, sound.rate, centre, 1.4);
            for (float x : band)
                energy += double(x) * x;
        }
        energies.push_back(energy);
        total += energy;
    }
    // Shares are floored at 1e-6, so an empty band reads -60 dB instead of minus infinity; a
    // silent sound, with total 0, reads -60 dB in every band.
    for (double& e : energies)
        e = 10.0 * std::log10(std::max(e / std::max(total, 1e-30), 1e-6));
    return energies;
}

double TimbreDistance(const Sound& a, const Sound& b)
{
    const std::vector<double> pa = OctaveProfile(a), pb = OctaveProfile(b);
    double sum = 0.0;
    for (std::size_t i = 0; i < pa.size(); ++i)
        sum += (pa[i] - pb[i]) * (pa[i] - pb[i]);
    return std::sqrt(sum / double(pa.size()));
}

} // namespace soundgen
