// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Test entry points: a temporary home is in place before the application object and the
// first QSettings exist. Use VQ_TEST_MAIN_CORE for engine tests (no display),
// VQ_TEST_MAIN_WIDGETS for widget tests (run on the offscreen platform by CTest).

#include "TempHome.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#define VQ_TEST_MAIN_IMPL(AppClass, TestObject)                                                    \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        vqtest::TempHome home;                                                                     \
        AppClass app(argc, argv);                                                                  \
        QCoreApplication::setOrganizationName(QStringLiteral("Quillmark"));                        \
        QCoreApplication::setApplicationName(QStringLiteral("Vantquill"));                         \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

#define VQ_TEST_MAIN_CORE(TestObject) VQ_TEST_MAIN_IMPL(QCoreApplication, TestObject)
#define VQ_TEST_MAIN_WIDGETS(TestObject) VQ_TEST_MAIN_IMPL(QApplication, TestObject)
