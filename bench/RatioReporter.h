#pragma once
// A console reporter that keeps each run's time per iteration by benchmark
// name, so a benchmark program can print ratios against its baseline.
#include <benchmark/benchmark.h>

#include <QMap>
#include <QString>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration) {
                times[QString::fromStdString(r.benchmark_name())] = r.GetAdjustedRealTime();
                cpuTimes[QString::fromStdString(r.benchmark_name())] = r.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    QMap<QString, double> times;    // wall time, in each benchmark's own unit
    QMap<QString, double> cpuTimes; // processor time of this program, same unit
};
