#pragma once
// What every benchmark measures and prints with: elapsed milliseconds, medians, and the Markdown
// table of results (measure | value | reference | ratio | target | met?).
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

struct Line {
    QString measure, value, reference, ratio, target, met;
};

inline QString fmtMs(double ms)
{
    return QStringLiteral("%1 ms").arg(ms, 0, 'f', ms < 10 ? 2 : 1);
}
inline QString fmtRatio(double r)
{
    return QStringLiteral("%1\u00D7").arg(r, 0, 'f', 2);
}
inline QString yesNo(bool b)
{
    return b ? QStringLiteral("yes") : QStringLiteral("**no**");
}

inline QString fmtMiB(double bytes)
{
    return QStringLiteral("%1 MiB").arg(bytes / (1024.0 * 1024.0), 0, 'f', 1);
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in bytes; -1 when absent.
inline long long procStatusBytes(const char *key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string want = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(want, 0) == 0)
            return std::stoll(line.substr(want.size())) * 1024;
    return -1;
}

// Starts a new peak (VmHWM) from the current RSS; false where the kernel does not allow it.
inline bool resetPeakRss()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return bool(out);
}

inline void printTable(const std::vector<Line> &table)
{
    say(QStringLiteral("| measure | value | reference | ratio | target | met? |"));
    say(QStringLiteral("|---|---|---|---|---|---|"));
    for (const Line &l : table)
        say(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                .arg(l.measure, l.value, l.reference, l.ratio, l.target, l.met));
}

} // namespace bench
