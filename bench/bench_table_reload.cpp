// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The watcher table's reload on lists of 1,000 and 10,000 watchers, with a table view on the
// offscreen platform attached: after one watcher changed (what a check cycle asks for at each
// change), after one was added at the top, and after one moved from the top to the end.

#include "shell/VQWatcherTableModel.h"

#include "engine/VQWatcher.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Ties a list of watchers to a table model and a visible view, so that a reload also pays for what
// the view does in response. The model reads the list through callbacks; the benchmarks change the
// list directly and then call reloadData() to bring the model up to date.
struct Table
{
    QList<std::shared_ptr<VQWatcher>> list;
    std::unique_ptr<VQWatcherTableModel> model;
    // Members are destroyed in reverse order: the view goes before its model, and the model before
    // the list its callbacks read.
    std::unique_ptr<QTableView> view;

    explicit Table(int count)
    {
        for (int i = 0; i < count; ++i)
            list.append(std::make_shared<VQWatcher>(QStringLiteral("http://p%1.test/").arg(i),
                                                    QStringLiteral("Page %1").arg(i)));
        VQWatcherTableModel::DataSource source;
        // The callbacks capture this, so a Table has to stay at the address where it was built.
        source.rowStates = [this] {
            QList<VQWatcherTableModel::RowState> rows;
            rows.reserve(list.size());
            for (const auto& watcher : list)
                rows.append({watcher.get(), watcher->status(), watcher->title(), {}});
            return rows;
        };
        source.objectValue = [this](const QString& column, int row) -> QVariant {
            if (row < 0 || row >= list.size())
                return QString();
            // Columns other than "Page" show the row number counted from one: row 0 gives "1".
            return column == QLatin1String("Page") ? list.at(row)->title()
                                                   : QString::number(row + 1);
        };
        model = std::make_unique<VQWatcherTableModel>(std::move(source));
        view = std::make_unique<QTableView>();
        view->setModel(model.get());
        view->resize(600, 400);
        view->show();
        // The first fill and the first layout happen here, outside the timed loops.
        model->reloadData();
        QCoreApplication::processEvents();
    }
};

void oneChanged(benchmark::State& state)
{
    Table table(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        VQWatcher& watcher = *table.list[(i++ * 7919) % table.list.size()];
        watcher.setStatus(watcher.status() == 0 ? VQWatcher::StatusUpdated : 0);
        table.model->reloadData();
    }
}

void addedAtTheTop(benchmark::State& state)
{
    Table table(int(state.range(0)));
    for (auto _ : state) {
        table.list.prepend(std::make_shared<VQWatcher>(QStringLiteral("http://new.test/")));
        table.model->reloadData();
        // Taking the new watcher out again is not timed. The second reload matters: without it the
        // model would still hold the added row when the next iteration starts.
        state.PauseTiming();
        table.list.removeFirst();
        table.model->reloadData();
        state.ResumeTiming();
    }
}

void movedToTheEnd(benchmark::State& state)
{
    Table table(int(state.range(0)));
    for (auto _ : state) {
        // Nothing needs undoing here: the length stays the same, and each move just rotates the
        // list by one.
        table.list.move(0, table.list.size() - 1);
        table.model->reloadData();
    }
}

BENCHMARK(oneChanged)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(addedAtTheTop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(movedToTheEnd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
