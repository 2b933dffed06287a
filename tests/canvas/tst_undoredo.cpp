// Undo and redo on a real canvas: sequences of edits made as the user makes
// them (clicks in a drawing mode, drags, the delete step, Clear, a grid, a
// suggestion), undos and redos, with the lines after every step.

#include "canvastestsupport.h"

#include "cutting/joins.h"

namespace {

// The lines in list order, in whole display pixels: "H[200] V[100,150]".
QString linesOf(const labeldraw &canvas)
{
    auto positions = [](const QVector<CutLine> &lines, bool vertical) {
        QStringList list;
        for (const CutLine &line : lines)
            list.append(QString::number(qRound(vertical ? line.line.x1() : line.line.y1())));
        return list.join(QLatin1Char(','));
    };
    return QStringLiteral("H[%1] V[%2]")
        .arg(positions(canvas.horizontalLines, false), positions(canvas.verticalLines, true));
}

QVector<float> fractionsIn(const QString &list, float extent)
{
    QVector<float> fractions;
    for (const QString &item : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        fractions.append(item.toFloat() / extent);
    return fractions;
}

// Runs one step, written as the table writes it:
//   "add v 100", "add h 200"     a click in that drawing mode
//   "move v 100 150"             a drag of the line at 100 to 150
//   "delete v 100"               a click on the line, then the delete step
//   "clear"                      Clear (delete all)
//   "grid 1 2"                   a grid of 1 horizontal and 2 vertical lines
//   "suggest 200 | 300"          the suggestion's lines replace the page's
//   "page 300,450 | 100"         another page loaded, vertical | horizontal
//   "zoom 0.5"                   the page shown at half its size
//   "undo", "redo"
void runStep(labeldraw &canvas, const QString &step)
{
    const QStringList words = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString &verb = words.first();
    const bool vertical = words.size() > 1 && words[1] == QLatin1String("v");
    auto at = [&](int word) {
        const int position = words[word].toInt();
        return vertical ? QPoint(position, 333) : QPoint(222, position);
    };
    const QString rest = step.section(QLatin1Char(' '), 1);
    const QString first = rest.section(QLatin1Char('|'), 0, 0).trimmed();
    const QString second = rest.section(QLatin1Char('|'), 1, 1).trimmed();

    if (verb == QLatin1String("add")) {
        canvas.drawMode = vertical ? DrawMode::Vertical : DrawMode::Horizontal;
        hover(&canvas, at(2));
        QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, at(2));
        canvas.drawMode = DrawMode::None;
    } else if (verb == QLatin1String("move")) {
        hover(&canvas, at(2));
        QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, at(2));
        QTest::mouseMove(&canvas, (at(2) + at(3)) / 2);
        QTest::mouseMove(&canvas, at(3));
        QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, at(3));
    } else if (verb == QLatin1String("delete")) {
        hover(&canvas, at(2));
        QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, at(2));
        canvas.delline();
    } else if (verb == QLatin1String("clear")) {
        canvas.dellineAll();
    } else if (verb == QLatin1String("grid")) {
        canvas.addVerHor(words[1].toFloat(), words[2].toFloat());
    } else if (verb == QLatin1String("suggest")) {
        canvas.replaceLines(fractionsIn(second, canvas.displayHeight), fractionsIn(first, canvas.displayWidth));
    } else if (verb == QLatin1String("page")) {
        QVector<Piece> pieces;
        canvas.loadPageLayout(fractionsIn(second, canvas.displayHeight), fractionsIn(first, canvas.displayWidth),
                              pieces);
    } else if (verb == QLatin1String("zoom")) {
        const float zoom = words[1].toFloat();
        canvas.displayWidth = canvas.imageWidth * zoom;
        canvas.displayHeight = canvas.imageHeight * zoom;
        canvas.setFixedSize(int(canvas.displayWidth), int(canvas.displayHeight));
        canvas.zoomout();
    } else if (verb == QLatin1String("undo")) {
        canvas.backDeline();
    } else if (verb == QLatin1String("redo")) {
        canvas.redo();
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step \"%1\"").arg(step)));
    }
}

} // namespace

class UndoRedoTest : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
    void aSuggestionsJoinsComeAndGoWithItsLines();
};

void UndoRedoTest::sequences_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("lines");

    // The page is 600 x 800 at zoom 1.
    QTest::newRow("add, undo, redo") << QStringList{"add v 100", "undo", "redo", "undo"}
                                     << QStringList{"H[] V[100]", "H[] V[]", "H[] V[100]", "H[] V[]"};
    QTest::newRow("redos come back in the order of the edits")
        << QStringList{"add v 100", "add h 200", "add v 300", "undo", "undo", "undo", "redo", "redo", "redo"}
        << QStringList{"H[] V[100]", "H[200] V[100]", "H[200] V[100,300]", "H[200] V[100]",    "H[] V[100]",
                       "H[] V[]",    "H[] V[100]",    "H[200] V[100]",     "H[200] V[100,300]"};
    QTest::newRow("a new edit empties what can be redone")
        << QStringList{"add v 100", "add v 200", "undo", "undo", "add h 300", "redo", "redo"}
        << QStringList{"H[] V[100]", "H[] V[100,200]", "H[] V[100]", "H[] V[]",
                       "H[300] V[]", "H[300] V[]",     "H[300] V[]"};
    QTest::newRow("redo with nothing undone")
        << QStringList{"add h 200", "redo"} << QStringList{"H[200] V[]", "H[200] V[]"};
    QTest::newRow("move") << QStringList{"add v 100", "move v 100 150", "undo", "redo", "undo"}
                          << QStringList{"H[] V[100]", "H[] V[150]", "H[] V[100]", "H[] V[150]", "H[] V[100]"};
    // A drag puts its line at the end of the list, and move undos in a row
    // reach one line further back each time; redos walk the same way forward.
    QTest::newRow("three moves")
        << QStringList{"add v 100",      "add v 200", "add v 300", "move v 100 110", "move v 200 210",
                       "move v 300 310", "undo",      "undo",      "undo",           "redo",
                       "redo",           "redo",      "undo"}
        << QStringList{"H[] V[100]",         "H[] V[100,200]",     "H[] V[100,200,300]", "H[] V[200,300,110]",
                       "H[] V[300,110,210]", "H[] V[110,210,310]", "H[] V[110,210,300]", "H[] V[110,200,300]",
                       "H[] V[100,200,300]", "H[] V[110,200,300]", "H[] V[110,210,300]", "H[] V[110,210,310]",
                       "H[] V[110,210,300]"};
    QTest::newRow("delete") << QStringList{"add v 100", "add v 300", "delete v 100", "undo", "redo", "undo"}
                            << QStringList{"H[] V[100]",     "H[] V[100,300]", "H[] V[300]",
                                           "H[] V[300,100]", "H[] V[300]",     "H[] V[300,100]"};
    // Clear cannot be undone, and it leaves nothing to redo either.
    QTest::newRow("clear") << QStringList{"add v 100", "add h 200", "undo", "clear", "redo", "undo"}
                           << QStringList{"H[] V[100]", "H[200] V[100]", "H[] V[100]", "H[] V[]", "H[] V[]", "H[] V[]"};
    QTest::newRow("grid") << QStringList{"add v 100", "grid 1 2", "undo", "redo", "undo", "undo", "redo", "redo"}
                          << QStringList{"H[] V[100]", "H[400] V[100,200,400]",
                                         "H[] V[100]", "H[400] V[100,200,400]",
                                         "H[] V[100]", "H[] V[]",
                                         "H[] V[100]", "H[400] V[100,200,400]"};
    QTest::newRow("suggestion") << QStringList{"add v 100", "add h 700", "suggest 300 | 200", "undo", "redo", "undo"}
                                << QStringList{"H[] V[100]",    "H[700] V[100]", "H[200] V[300]",
                                               "H[700] V[100]", "H[200] V[300]", "H[700] V[100]"};
    // Like undo, redo acts on the page on screen: an add comes back at the
    // end of its list there.
    QTest::newRow("add redone on another page")
        << QStringList{"add v 100", "undo", "page 300,450 | 200", "redo", "undo"}
        << QStringList{"H[] V[100]", "H[] V[]", "H[200] V[300,450]", "H[200] V[300,450,100]", "H[200] V[300,450]"};
    // A suggestion replaced the lines of the page it was made on; another
    // page's lines are left as they are, and the redo is dropped.
    QTest::newRow("suggestion not redone on another page")
        << QStringList{"suggest 300 | 200", "undo", "page 450 |", "redo", "page |", "redo"}
        << QStringList{"H[200] V[300]", "H[] V[]", "H[] V[450]", "H[] V[450]", "H[] V[]", "H[] V[]"};
    // The lines are kept as fractions: a redo after a zoom puts the line at
    // the same place on the page.
    QTest::newRow("zoom between undo and redo") << QStringList{"add v 150", "undo", "zoom 0.5", "redo"}
                                                << QStringList{"H[] V[150]", "H[] V[]", "H[] V[]", "H[] V[75]"};
}

void UndoRedoTest::sequences()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, lines);
    QCOMPARE(steps.size(), lines.size());
    CanvasFixture fixture;
    QVERIFY(fixture.folder.isValid());
    labeldraw &canvas = fixture.canvas;
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));

    for (int i = 0; i < steps.size(); ++i) {
        runStep(canvas, steps[i]);
        QVERIFY2(linesOf(canvas) == lines[i], qPrintable(QStringLiteral("after step %1 \"%2\": %3, expected %4")
                                                             .arg(i + 1)
                                                             .arg(steps[i], linesOf(canvas), lines[i])));
        // No edit, undo or redo leaves a selection naming a missing line.
        QVERIFY(canvas.selectedVertical < canvas.verticalLines.size());
        QVERIFY(canvas.selectedHorizontal < canvas.horizontalLines.size());
    }
}

// A suggestion's lines and joins are one step, and undo brings back the
// joins the page had before it. In delete mode entered after a suggestion or
// a trim that left nothing out, undo would drop the pieces deleted since: it
// is refused until delete mode is left.
void UndoRedoTest::aSuggestionsJoinsComeAndGoWithItsLines()
{
    CanvasFixture fixture;
    QVERIFY(fixture.folder.isValid());
    labeldraw &canvas = fixture.canvas;
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    const QVector<QRect> usersJoin{QRect(1, 1, 2, 1)};
    const QVector<QRect> title{QRect(1, 1, 2, 1)};

    runStep(canvas, QStringLiteral("add v 100"));
    canvas.setJoins(usersJoin);
    QCOMPARE(canvas.pieces.size(), 1);
    canvas.replaceLines(fractionsIn(QStringLiteral("300"), canvas.displayHeight),
                        fractionsIn(QStringLiteral("200"), canvas.displayWidth), title);
    QCOMPARE(joins::of(canvas.pieces), title);
    QCOMPARE(canvas.pieces.size(), 3);
    runStep(canvas, QStringLiteral("undo"));
    QCOMPARE(linesOf(canvas), QStringLiteral("H[] V[100]"));
    QCOMPARE(joins::of(canvas.pieces), usersJoin);
    runStep(canvas, QStringLiteral("redo"));
    QCOMPARE(linesOf(canvas), QStringLiteral("H[300] V[200]"));
    QCOMPARE(joins::of(canvas.pieces), title);

    canvas.deleteMode = true;
    canvas.recut();
    QVERIFY(!canvas.canUndo());
    canvas.deleteMode = false;
    canvas.replaceLayout(fractionsIn(QStringLiteral("100,700"), canvas.displayHeight),
                         fractionsIn(QStringLiteral("100,300"), canvas.displayWidth), {});
    QVERIFY(!canvas.deleteMode);
    canvas.deleteMode = true;
    canvas.recut();
    QVERIFY(!canvas.canUndo());
    canvas.deleteMode = false;
    canvas.recut();
    QVERIFY(canvas.canUndo());
}

QTEST_MAIN(UndoRedoTest)
#include "tst_undoredo.moc"
