/*
 * Samples a source picture down to a grid of gem fields and then simplifies the colours of that
 * grid. ReducePicture drives the work: it finds the visible part of the image, averages the pixels
 * under each field and picks a gem state. It then hands the board to LimitColours, Tint and
 * ApplyStyle, which each change it in place. Their order matters, because Tint spreads its states
 * over the colours that survived folding, and ApplyStyle clears fields by comparing the final
 * colours.
 */
#include "tools/levelart/Reduction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace LevelArt {

LevelBoard ReducePicture(const SourceImage& image, const ReductionOptions& options)
{
    // The subject's bounding box: pixels that are more than faintly visible.
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.Pixel(x, y)[3] > 24) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    LevelBoard board(options.width, options.height);
    // No pixel passed the alpha test, so right still holds its start value and there is no box to
    // scale.
    if (right < 0)
        return board;
    const double boxWidth = right - left + 1, boxHeight = bottom - top + 1;
    // Source pixels per field, the same both ways so the subject keeps its shape, centred.
    const double scale = std::max(boxWidth / options.width, boxHeight / options.height);
    // The larger ratio was taken, so the whole box fits and the other direction gets a margin. A
    // box of 200 x 100 on a 10 x 10 board gives scale 20 and originY = top + 50 - 100, so two and
    // a half fields stay free above and below.
    const double originX = left + boxWidth / 2 - scale * options.width / 2;
    const double originY = top + boxHeight / 2 - scale * options.height / 2;

    // Each field averages a grid of samples taken at sub-pixel positions, every sample the
    // nearest source pixel (the source is several times larger than any board).
    constexpr int kSamples = 8;
    for (int fy = 0; fy < options.height; ++fy) {
        for (int fx = 0; fx < options.width; ++fx) {
            double alpha = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // floor matters for the margins: a plain cast would turn -0.5 into 0 and count
                    // a sample outside the image as part of column 0.
                    const int px = int(std::floor(originX + (fx + (sx + 0.5) / kSamples) * scale));
                    const int py = int(std::floor(originY + (fy + (sy + 0.5) / kSamples) * scale));
                    // Skipped samples still count in the divisor of coverage, so the area outside
                    // the image acts as fully transparent.
                    if (px < 0 || py < 0 || px >= image.width || py >= image.height)
                        continue;
                    const std::uint8_t* p = image.Pixel(px, py);
                    const double a = p[3] / 255.0;
                    alpha += a;
                    // The source is unpremultiplied, so each colour is weighted by its alpha.
                    // Otherwise the hidden colour of transparent pixels would tint fields at the
                    // subject's edge.
                    r += a * p[0];
                    g += a * p[1];
                    b += a * p[2];
                }
            }
            const double coverage = alpha / (kSamples * kSamples);
            // The alpha test keeps the division valid when the threshold is zero. With the default
            // threshold, 32 opaque samples of 64 give 0.5 and are just enough for a gem.
            if (coverage >= options.threshold && alpha > 0)
                board.SetState(fx, fy, NearestGemState(float(r / alpha), float(g / alpha), float(b / alpha)));
        }
    }
    LimitColours(board, options.maxColours);
    if (!options.tint.empty())
        Tint(board, options.tint);
    ApplyStyle(board, options.style);
    return board;
}

void Tint(LevelBoard& board, const std::vector<int>& states)
{
    if (states.empty())
        return;
    auto lightness = [](int state) {
        const GemColour c = *ColourOfState(state);
        return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    };
    std::vector<int> present;
    for (int state : board.States())
        if (IsGemState(state) && std::find(present.begin(), present.end(), state) == present.end())
            present.push_back(state);
    // The index formula below relies on this dark-to-light order. Five colours on two states give
    // indices 0, 0, 0, 1, 1, so the darker group takes the odd one.
    std::stable_sort(present.begin(), present.end(), [&](int a, int b) { return lightness(a) < lightness(b); });
    std::map<int, int> repaint;
    for (std::size_t i = 0; i < present.size(); ++i)
        repaint[present[i]] = states[i * states.size() / present.size()];
    // Each field is looked up once by its old state, so a state that is both a source and a target
    // is not repainted twice.
    for (int x = 0; x < board.Width(); ++x)
        for (int y = 0; y < board.Height(); ++y)
            if (const auto found = repaint.find(board.State(x, y)); found != repaint.end())
                board.SetState(x, y, found->second);
}

void ApplyStyle(LevelBoard& board, PictureStyle style)
{
    if (style == PictureStyle::Solid)
        return;
    // Decisions read this untouched copy. Fields cleared in the board itself would otherwise look
    // like new edges to the neighbours visited later.
    const LevelBoard solid = board;
    auto differs = [&](int x, int y, int nx, int ny) {
        if (nx < 0 || ny < 0 || nx >= solid.Width() || ny >= solid.Height())
            return false;
        return solid.IsGem(nx, ny) && solid.State(nx, ny) != solid.State(x, y);
    };
    auto atEdge = [&](int x, int y) {
        const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int i = 0; i < 4; ++i) {
            const int nx = x + dx[i], ny = y + dy[i];
            if (nx < 0 || ny < 0 || nx >= solid.Width() || ny >= solid.Height() || !solid.IsGem(nx, ny))
                return true;
        }
        return false;
    };
    for (int x = 0; x < solid.Width(); ++x) {
        for (int y = 0; y < solid.Height(); ++y) {
            if (!solid.IsGem(x, y))
                continue;
            // Looking only right and below clears one side of a seam: a row 1 1 2 2 becomes 1 . 2
            // 2. Outline adds the other two directions and so keeps both sides.
            const bool meetsColour = differs(x, y, x + 1, y) || differs(x, y, x, y + 1);
            const bool keep = style == PictureStyle::Seams
                                  ? !meetsColour
                                  : atEdge(x, y) || meetsColour || differs(x, y, x - 1, y) || differs(x, y, x, y - 1);
            if (!keep)
                board.SetState(x, y, kEmptyState);
        }
    }
}

void LimitColours(LevelBoard& board, int maxColours)
{
    std::map<int, int> counts;
    for (int state : board.States())
        if (IsGemState(state))
            ++counts[state];
    std::vector<std::pair<int, int>> ranked; // (count, state)
    for (const auto& [state, count] : counts)
        ranked.emplace_back(count, state);
    // Equal counts keep the map's ascending order, so the lower state wins a tie for the last
    // place.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (int(ranked.size()) <= maxColours)
        return;
    std::vector<int> kept;
    // At least one colour must be kept once folding starts, because kept.front() is read below.
    for (int i = 0; i < maxColours; ++i)
        kept.push_back(ranked[std::size_t(i)].second);
    for (int x = 0; x < board.Width(); ++x) {
        for (int y = 0; y < board.Height(); ++y) {
            const int state = board.State(x, y);
            if (!IsGemState(state) || std::find(kept.begin(), kept.end(), state) != kept.end())
                continue;
            const GemColour from = *ColourOfState(state);
            int best = kept.front();
            float bestDistance = std::numeric_limits<float>::max();
            // Candidates run from most to least common and the comparison is strict, so the
            // commoner colour wins an equal distance.
            for (int candidate : kept) {
                const GemColour to = *ColourOfState(candidate);
                const float distance = ColourDistance(from.r, from.g, from.b, to.r, to.g, to.b);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = candidate;
                }
            }
            board.SetState(x, y, best);
        }
    }
}

} // namespace LevelArt
