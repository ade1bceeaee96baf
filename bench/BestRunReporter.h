#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// Prints the runs as the console reporter does and keeps, per benchmark (arguments stripped), the
// best seconds per iteration over the repetitions: other work on the machine only ever slows a run
// down. The benchmarks print their ratios from these.
class BestRunReporter : public benchmark::ConsoleReporter
{
public:
    BestRunReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const double seconds = run.real_accumulated_time / double(run.iterations);
            const std::string name = WithoutSettings(run.benchmark_name());
            auto found = m_seconds.find(name);
            if (found == m_seconds.end() || seconds < found->second)
                m_seconds[name] = seconds;
        }
    }

    const std::map<std::string, double>& BestSeconds() const { return m_seconds; }

private:
    // "TilesGrowth/8/min_time:0.500/repeats:3" is "TilesGrowth/8": the arguments stay, the run's
    // settings (the parts with a colon) go.
    static std::string WithoutSettings(const std::string& full)
    {
        std::string name;
        std::size_t begin = 0;
        while (begin <= full.size()) {
            const std::size_t end = std::min(full.find('/', begin), full.size());
            const std::string part = full.substr(begin, end - begin);
            if (part.find(':') == std::string::npos)
                name += (name.empty() ? "" : "/") + part;
            begin = end + 1;
        }
        return name;
    }

    std::map<std::string, double> m_seconds;
};

} // namespace benchsupport
