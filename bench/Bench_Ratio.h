// The reporter every benchmark shares: the usual table, then "label = engine / plain" lines from
// each run's real time per iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class BenchRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Seconds, not the display unit, so runs shown in different units still compare.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }

    // Real seconds per iteration of the named run; 0 when it did not run (left out by a filter).
    double Seconds(const std::string& name) const
    {
        auto it = m_seconds.find(name);
        return it != m_seconds.end() ? it->second : 0.0;
    }

    // Prints "label = ratio" when both runs ran.
    void PrintRatio(const std::string& label, const std::string& engine, const std::string& plain) const
    {
        const double e = Seconds(engine), p = Seconds(plain);
        if (e > 0 && p > 0)
            std::printf("%s = %.2f\n", label.c_str(), e / p);
    }

private:
    std::map<std::string, double> m_seconds;
};
