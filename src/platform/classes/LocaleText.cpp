/*
 * Compares and formats text by way of Qt's Unicode and system locale support.
 */
#include "platform/classes/LocaleText.h"

#include <QLocale>
#include <QString>

#include <cstdio>

namespace plat {

bool AnsiSameText(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::string DecimalSeparator()
{
    return QLocale::system().decimalPoint().toStdString();
}

std::string FormatFixed(double value, int digits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, value);
    std::string text = buf;
    // With a comma as separator, 3.14159 at two digits becomes "3.14", then "3,14". Zero digits
    // give no point, so nothing is replaced.
    const size_t dot = text.find('.');
    if (dot != std::string::npos)
        text.replace(dot, 1, DecimalSeparator());
    return text;
}

} // namespace plat
