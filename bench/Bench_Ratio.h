// What every benchmark shares: start-up with repetitions, the reporter that keeps each run's median
// real time per iteration and prints "label = engine / plain" lines, each with its target, and the
// summary line per ratio that scripts/bench.sh gathers into its closing table.
//
//     int main(int argc, char** argv)
//     {
//         Bench_Initialize(&argc, argv);
//         BenchRatioReporter reporter;
//         benchmark::RunSpecifiedBenchmarks(&reporter);
//         reporter.PrintRatio("what is compared", "BM_Engine", "BM_Plain", 3.0);  // target: at most 3x
//         benchmark::Shutdown();
//     }
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// Each benchmark runs this many times and the median counts: one run on a loaded machine says little.
constexpr int kBenchRepetitions = 5;

inline std::string& Bench_ProgramName()
{
    static std::string name;
    return name;
}

// benchmark::Initialize with kBenchRepetitions repetitions unless the command line names its own.
inline void Bench_Initialize(int* argc, char** argv)
{
    const char* slash = *argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    Bench_ProgramName() = *argc > 0 ? (slash ? slash + 1 : argv[0]) : "bench";
    static std::vector<char*> args;
    static std::string repetitions = "--benchmark_repetitions=" + std::to_string(kBenchRepetitions);
    args.assign(argv, argv + *argc);
    if (std::none_of(args.begin(), args.end(),
                     [](const char* arg) { return std::strncmp(arg, "--benchmark_repetitions", 23) == 0; }))
        args.insert(args.begin() + (args.empty() ? 0 : 1), repetitions.data());
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    // Initialize drops the flags it took; hand back what is left.
    for (int i = 0; i < count; ++i)
        argv[i] = args[size_t(i)];
    *argc = count;
}

// Keeps the compiler from dropping or sinking writes to a whole array: its address escapes and
// memory is clobbered, so every element the loop wrote must be there. For single values use
// benchmark::DoNotOptimize.
template <class Range>
inline void Bench_Escape(Range& range)
{
    benchmark::DoNotOptimize(std::data(range));
    benchmark::ClobberMemory();
}

class BenchRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Seconds, not the display unit, so runs shown in different units still compare.
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                if (run.iterations > 0)
                    m_samples[run.benchmark_name()].push_back(run.real_accumulated_time / double(run.iterations));
                if (run.repetitions <= 1)
                    shown.push_back(run);
            } else if (run.aggregate_name == "median") {
                shown.push_back(run);
            }
        }
        // Only the medians in the table; the single runs and the other aggregates are noise here.
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    // Median real seconds per iteration of the named run; 0 when it did not run (left out by a filter).
    double Seconds(const std::string& name) const
    {
        auto it = m_samples.find(name);
        if (it == m_samples.end() || it->second.empty())
            return 0.0;
        std::vector<double> samples = it->second;
        std::sort(samples.begin(), samples.end());
        const size_t n = samples.size();
        return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    }

    // Prints "label = ratio" when both runs ran, with the target (the most the ratio may be) when
    // there is one, and records the summary line.
    void PrintRatio(const std::string& label, const std::string& engine, const std::string& plain,
                    double target = 0) const
    {
        const double e = Seconds(engine), p = Seconds(plain);
        if (e > 0 && p > 0)
            PrintValue(label, e / p, target);
    }

    // The same for a figure that is not a ratio of two runs (a share of a time budget, say).
    static void PrintValue(const std::string& label, double value, double target = 0)
    {
        if (target > 0)
            std::printf("%s = %.2f (target %.2f or less: %s)\n", label.c_str(), value, target,
                        value <= target ? "met" : "NOT MET");
        else
            std::printf("%s = %.2f\n", label.c_str(), value);
        std::fflush(stdout);
        Summarize(label, value, target);
    }

private:
    // One tab-separated line per figure into the file ORRERY_BENCH_SUMMARY names, when it is set:
    // program, label, value, target ("-" for none), verdict.
    static void Summarize(const std::string& label, double value, double target)
    {
        const char* path = std::getenv("ORRERY_BENCH_SUMMARY");
        if (!path || !*path)
            return;
        if (FILE* file = std::fopen(path, "a")) {
            if (target > 0)
                std::fprintf(file, "%s\t%s\t%.2f\t%.2f\t%s\n", Bench_ProgramName().c_str(), label.c_str(), value,
                             target, value <= target ? "met" : "NOT MET");
            else
                std::fprintf(file, "%s\t%s\t%.2f\t-\t-\n", Bench_ProgramName().c_str(), label.c_str(), value);
            std::fclose(file);
        }
    }

    std::map<std::string, std::vector<double>> m_samples;
};
