// The standard report of an exception: a critical message box with the
// exception's message, titled with the application's name.
#pragma once

#include <QString>
#include <exception>

void ShowExceptionReport(const QString &message);

// Runs body and reports whatever it throws: a std::exception with its own
// message, anything else with an empty one. Qt's frames must never be
// unwound, so every handler runs its work through this.
template <typename Body>
void ReportExceptions(Body &&body) noexcept
{
    try {
        body();
    } catch (const std::exception &error) {
        ShowExceptionReport(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowExceptionReport(QString());
    }
}
