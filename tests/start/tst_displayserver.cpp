// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "start/DisplayServer.h"

#include <QGuiApplication>
#include <QtTest>

#include <vector>

// X11 is preferred, with Wayland after it where the session names a compositor,
// only where the session offers an X server and the player has named no
// platform; a -platform argument still wins.
class tst_DisplayServer : public QObject {
    Q_OBJECT

private slots:
    void preferX11_data();
    void preferX11();
    void platformArgumentWins();
};

namespace {

// A null value unsets the variable.
void SetEnvironment(const char *name, const QByteArray &value)
{
    // A null QByteArray and an empty one are different states here: QByteArray("") sets the
    // variable to an empty value, which some rows need.
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

void tst_DisplayServer::preferX11_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("chosen");

    // As an input it removes the variable. As the chosen value it says that QT_QPA_PLATFORM must
    // still be absent after the call.
    const QByteArray unset;
    const QByteArray preferred("xcb;wayland");
    const QByteArray x11("xcb");
    const QByteArray wayland("wayland");
    const QByteArray list("wayland;xcb");
    const QByteArray compositor("wayland-0");
    QTest::newRow("a Wayland session with Xwayland")
        << unset << QByteArray(":0") << compositor << preferred;
    QTest::newRow("an empty platform counts as none")
        << QByteArray("") << QByteArray(":1") << compositor << preferred;
    QTest::newRow("an X server alone") << unset << QByteArray(":0") << unset << x11;
    QTest::newRow("an empty WAYLAND_DISPLAY") << unset << QByteArray(":0") << QByteArray("") << x11;
    // With no X server nothing is chosen, even though a compositor is named, so the choice stays
    // with Qt.
    QTest::newRow("no X server") << unset << unset << compositor << unset;
    QTest::newRow("an empty DISPLAY") << unset << QByteArray("") << compositor << unset;
    QTest::newRow("the player's Wayland") << wayland << QByteArray(":0") << compositor << wayland;
    QTest::newRow("the player's list") << list << QByteArray(":0") << compositor << list;
}

void tst_DisplayServer::preferX11()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, chosen);
    // The environment belongs to the whole process, so each row writes all three variables.
    // Otherwise a row would start from the value that PreferX11() left in the row before.
    SetEnvironment("QT_QPA_PLATFORM", platform);
    SetEnvironment("DISPLAY", display);
    SetEnvironment("WAYLAND_DISPLAY", wayland);

    PreferX11();

    // QByteArray compares a null value equal to an empty one, so the next comparison alone could
    // not tell an unset variable from an empty one.
    QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), !chosen.isNull());
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), chosen);
}

void tst_DisplayServer::platformArgumentWins()
{
    // main() preferred X11 and then gave -platform offscreen.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}

int main(int argc, char *argv[])
{
    // These two lines give PreferX11() a choice to make before the application object exists, so
    // that the argument has something to override.
    qputenv("DISPLAY", ":0");
    qunsetenv("QT_QPA_PLATFORM");
    PreferX11();
    // The option goes into a copy, so qExec() below still gets the test's own arguments without
    // it.
    std::vector<char *> arguments(argv, argv + argc);
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    arguments.push_back(platformOption);
    arguments.push_back(offscreen);
    // QGuiApplication keeps a reference to the count and uses the argument array, so both must
    // outlive app.
    int count = int(arguments.size());
    QGuiApplication app(count, arguments.data());
    tst_DisplayServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_displayserver.moc"
