#pragma once
// What every benchmark measures and prints with: elapsed milliseconds, medians, and the Markdown
// table of results (measure | value | reference | ratio | target | met?).
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

inline void printTable(const std::vector<Line> &table)
{
    say(QStringLiteral("| measure | value | reference | ratio | target | met? |"));
    say(QStringLiteral("|---|---|---|---|---|---|"));
    for (const Line &l : table)
        say(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                .arg(l.measure, l.value, l.reference, l.ratio, l.target, l.met));
}

} // namespace bench
