#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// For a _data() function: one row for each case of a table in cases.json ("cases" for the
// element's window, "memberCases" for the member's), named as the case is; both faces'
// tests read the same tables.
inline void addSharedCases(const char *table)
{
    QTest::addColumn<QJsonObject>("testCase");
    QFile file(QStringLiteral(CASES_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray cases = QJsonDocument::fromJson(file.readAll())[QLatin1String(table)].toArray();
    QVERIFY(!cases.isEmpty());
    for (const QJsonValue &c : cases)
        QTest::newRow(qPrintable(c["name"].toString())) << c.toObject();
}
