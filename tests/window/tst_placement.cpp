#include "placement_rule.h"

#include <QHash>
#include <QTest>

#include <optional>

using toolkit::clientCentred;
using toolkit::clientInside;
using toolkit::FrameEstimates;
using toolkit::PixelScale;
using toolkit::PlacementRule;
using Framing = PlacementRule::Framing;
using Source = PlacementRule::FrameSource;

namespace {

/// The form as designed: its frame's outer rectangle, in its own pixels.
const QRect designed(273, 170, 138, 154);

/// A window system as the rule meets it, in the screen's pixels: a window manager that frames
/// the window when it maps it, honours where it is asked to put it (a frame's corner, or a
/// client area; with `putsFrames`, when it maps the window, the frame's corner where the
/// client area was asked to go; with `slip`, when it maps the window, the client area off
/// where it was asked to go by that much, as fvwm does), keeps sizes to the window's size
/// steps, and draws a frame of
/// `drawn`, which it may announce as `announced` (the visible frame, without invisible
/// borders). While it places a window, the window is for a moment in a frame at the screen's
/// corner.
struct Desktop {
    Desktop(PixelScale on, QMargins frame, QMargins announcedFrame)
        : scale(on), drawn(frame), announced(announcedFrame)
    { }

    PixelScale scale;
    QMargins drawn;
    QMargins announced;
    bool putsFrames = false;
    QPoint slip;
    bool framed = false;
    QRect asked;
    bool frameCorner = false;
    QRect client;

    /// Where the client sits inside its frame window, off its place by this much: a manager
    /// framing a window by steps (fluxbox) takes it in a pixel above its place before it moves
    /// it there, while the frame window stays put.
    QPoint inFrame;

    /// Where Qt says the window is, in its own pixels.
    [[nodiscard]] QRect current() const { return scale.toWindow(client.translated(inFrame)); }

    /// The frame window, border included, as the X server holds it: the frame drawn around
    /// the client area as placed.
    [[nodiscard]] QRect frameWindow() const { return client.marginsAdded(drawn); }

    /// What the player sees: the client area in the frame they see.
    [[nodiscard]] QRect outer(bool announces) const
    {
        return client.marginsAdded(announces ? announced : drawn);
    }

    void put(const QRect &geometry, bool atFrameCorner)
    {
        asked = scale.toScreen(geometry);
        frameCorner = atFrameCorner;
        client = framed ? placed(false) : asked;
    }

    void reparent() { client = QRect(QPoint(drawn.left(), drawn.top()), asked.size()); }

    void map()
    {
        framed = true;
        client = placed(true);
    }

    /// Where the window goes, framed, from where it was asked to go.
    [[nodiscard]] QRect placed(bool mapping) const
    {
        QRect place = asked;
        if (frameCorner || (mapping && putsFrames))
            place.translate(drawn.left(), drawn.top());
        else if (mapping)
            place.translate(slip);
        const int step = scale.sizeStep();
        place.setSize(QSize(place.width() / step * step, place.height() / step * step));
        return place;
    }
};

/// Plays `events` through a rule placing a window by `placement` on `start`, and returns the
/// desktop it leaves and whether the rule let the window go. The events are words: "reparent"
/// (the manager takes the window into its frame and starts placing it, or says it has put the
/// unmapped window somewhere, as openbox does in answer to a request for the frame), "map" (it
/// has framed and placed it), "announce" (it announces the frame), "overdue" (the wait for the
/// announcement ends), "map-in-steps" (it maps the window with the client a pixel above its
/// place inside its frame, as fluxbox does), "settle" (it moves the client to its place inside
/// the frame), "announce-handle" (it announces a frame with a resize handle below that it
/// does not draw, as fluxbox does as it maps a box), "reframed" (the manager draws another
/// frame), "moved" (the player drags
/// the window), "laid-out" (a tiling manager maps the window in its tile).
struct Played {
    Desktop desktop;
    bool released = false;
    /// How often the rule asked for the window to be moved or resized once the frame was known.
    int corrections = 0;
};

Played play(const Desktop &start, bool announces, const std::optional<QMargins> &estimate,
    const QString &events, const toolkit::Placement &placement)
{
    Played played{start};
    Desktop &desktop = played.desktop;
    PlacementRule rule(placement, desktop.scale, announces);
    // First shown, the window is asked for by its frame's corner; later, by its client area.
    desktop.put(rule.shown(estimate), true);
    const auto step = [&](Framing framing) {
        const Source source = rule.framing(framing);
        if (source == Source::None)
            return;
        const QMargins frame = source == Source::Announcement ? desktop.announced : desktop.drawn;
        if (const auto place = rule.frameKnown(frame, desktop.current(), desktop.frameWindow())) {
            desktop.put(*place, false);
            ++played.corrections;
        }
    };
    for (const QString &event : events.split(u' ', Qt::SkipEmptyParts)) {
        if (event == QLatin1String("reparent")) {
            desktop.reparent();
        } else if (event == QLatin1String("map")) {
            desktop.map();
            step(Framing::Mapped);
        } else if (event == QLatin1String("map-in-steps")) {
            desktop.map();
            desktop.inFrame = QPoint(0, -1);
            step(Framing::Mapped);
        } else if (event == QLatin1String("settle")) {
            desktop.inFrame = QPoint();
        } else if (event == QLatin1String("announce")) {
            step(Framing::Announced);
        } else if (event == QLatin1String("announce-handle")) {
            const QMargins frame = desktop.announced;
            desktop.announced = frame + QMargins(0, 0, 0, 3);
            step(Framing::Announced);
            desktop.announced = frame;
        } else if (event == QLatin1String("overdue")) {
            step(Framing::AnnouncementOverdue);
        } else if (event == QLatin1String("reframed")) {
            desktop.drawn = desktop.announced = QMargins(4, 30, 4, 4);
        } else if (event == QLatin1String("moved")) {
            desktop.client.translate(40, 30);
        } else if (event == QLatin1String("laid-out")) {
            desktop.framed = true;
            desktop.client = QRect(0, 0, 512, 768).marginsRemoved(desktop.drawn);
            step(Framing::Mapped);
        } else {
            qFatal("unknown event %s", qPrintable(event));
        }
    }
    played.released = rule.released();
    return played;
}

toolkit::Placement formPlacement()
{
    return [](const QMargins &frame, const PixelScale &scale) {
        return clientInside(designed, frame, scale);
    };
}

const QMargins openboxFrame(1, 20, 1, 5);
const QMargins blackboxFrame(1, 23, 1, 10);
/// mutter's frame holds invisible borders for resizing: the window tree shows them, the
/// announcement does not.
const QMargins mutterDrawn(10, 47, 10, 10);
const QMargins mutterVisible(0, 37, 0, 0);
/// A frame that is not the one the window gets.
const QMargins otherFrame(5, 29, 5, 5);

/// Whether `got`'s place and size are each within `tolerance` pixels of `wanted`'s.
bool near(const QRect &got, const QRect &wanted, int tolerance)
{
    return qAbs(got.x() - wanted.x()) <= tolerance && qAbs(got.y() - wanted.y()) <= tolerance
        && qAbs(got.width() - wanted.width()) <= tolerance
        && qAbs(got.height() - wanted.height()) <= tolerance;
}

} // namespace

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void pixelScaleRoundsAsQtDoes_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("backToWindow");
        QTest::newRow("1") << 1.0 << designed << designed << designed;
        // Halves round up, as qRound does: 212.5 → 213, 172.5 → 173.
        QTest::newRow("1.25") << 1.25 << designed << QRect(341, 213, 173, 193) << designed;
        QTest::newRow("1.5") << 1.5 << designed << QRect(410, 255, 207, 231) << designed;
        QTest::newRow("2") << 2.0 << designed << QRect(546, 340, 276, 308) << designed;
        QTest::newRow("2, an odd screen pixel")
            << 2.0 << QRect(274, 187, 137, 136) << QRect(548, 374, 274, 272)
            << QRect(274, 187, 137, 136);
    }

    void pixelScaleRoundsAsQtDoes()
    {
        QFETCH(qreal, ratio);
        QFETCH(QRect, window);
        QFETCH(QRect, screen);
        QFETCH(QRect, backToWindow);
        const PixelScale scale(ratio);
        QCOMPARE(scale.toScreen(window), screen);
        QCOMPARE(scale.toWindow(screen), backToWindow);
    }

    void theScreensOriginStaysPut()
    {
        // A second screen to the right of a first one of 1920 screen pixels: its corner is the
        // same in both pixels, and only what lies beyond it is scaled.
        const PixelScale scale(2.0, QPoint(1920, 0));
        QCOMPARE(scale.toScreen(QRect(1920 + 10, 5, 20, 30)), QRect(1940, 10, 40, 60));
    }

    void estimatesFollowTheLastFrameOfEachKind()
    {
        FrameEstimates estimates;
        QCOMPARE(estimates.estimate(false), std::nullopt);
        estimates.remember(false, openboxFrame);
        // A dialog with none of its own known takes the other kind's.
        QCOMPARE(estimates.estimate(true), std::optional(openboxFrame));
        // What the window manager says in advance comes before the other kind's, after the
        // same kind's (mutter says none in advance, and then draws one).
        QCOMPARE(estimates.estimate(true, otherFrame), std::optional(otherFrame));
        QCOMPARE(estimates.estimate(false, QMargins()), std::optional(openboxFrame));
        estimates.remember(true, otherFrame);
        QCOMPARE(estimates.estimate(true), std::optional(otherFrame));
        QCOMPARE(estimates.estimate(false), std::optional(openboxFrame));
    }

    void aWindowManagersWrongWordIsNotTakenAgain()
    {
        // mutter 48 answers the request for a frame before it maps a window with none at all,
        // and then draws a title bar: its word in advance proved wrong, the next dialog goes by
        // the window's frame, and waits for no answer.
        FrameEstimates estimates;
        estimates.toldInAdvance();
        estimates.remember(false, otherFrame, QMargins());
        QCOMPARE(estimates.estimate(true, QMargins()), std::optional(otherFrame));
        QVERIFY(!estimates.awaitsAnswer(true));
        // A window manager whose word proved right (openbox) is taken at it, and waited for.
        FrameEstimates right;
        right.toldInAdvance();
        right.remember(false, openboxFrame, openboxFrame);
        QCOMPARE(right.estimate(true, otherFrame), std::optional(otherFrame));
        QVERIFY(right.awaitsAnswer(true));
    }

    void onlyADialogWaitsForTheFrameAskedFor_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("awaits");
        const auto row = [](const char *name, const char *before, bool dialog, bool awaits) {
            QTest::newRow(name) << QString::fromLatin1(before) << dialog << awaits;
        };
        // What was learnt before the window is shown: "told" a window's frame before it was
        // shown, "framed" a window or a dialog.
        row("first of all", "", true, false);
        row("no answer in advance (mutter, blackbox)", "framed-window", true, false);
        row("the form's answered in advance (openbox)", "told framed-window", true, true);
        row("answered in advance, a box framed before", "told framed-window framed-dialog", true,
            false);
        row("answered in advance, not a dialog", "told framed-window", false, false);
        row("answered in advance, a window framed since", "framed-window told framed-window", true,
            true);
    }

    void onlyADialogWaitsForTheFrameAskedFor()
    {
        QFETCH(QString, before);
        QFETCH(bool, dialog);
        QFETCH(bool, awaits);
        FrameEstimates estimates;
        for (const QString &step : before.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"told")
                estimates.toldInAdvance();
            else
                estimates.remember(step == u"framed-dialog", openboxFrame);
        }
        QCOMPARE(estimates.awaitsAnswer(dialog), awaits);
    }

    void whichFrameCounts_data()
    {
        QTest::addColumn<bool>("announces");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("awaits");
        const auto row = [](const char *name, bool announces, const char *steps, Source source,
                             bool awaits) {
            QTest::newRow(name) << announces << QString::fromLatin1(steps) << int(source) << awaits;
        };
        row("mapped, frames announced: wait", true, "map", Source::None, true);
        row("mapped, frames not announced: the tree", false, "map", Source::WindowTree, false);
        row("announced before it is mapped: waited for", true, "announce", Source::None, false);
        row("announced before it was mapped: once mapped", true, "announce map",
            Source::Announcement, false);
        row("announced again once mapped", true, "announce map announce", Source::Announcement,
            false);
        row("overdue, nothing announced: the tree", true, "map overdue", Source::WindowTree, true);
        row("overdue, announced already: nothing", true, "map announce overdue", Source::None,
            false);
    }

    void whichFrameCounts()
    {
        QFETCH(bool, announces);
        QFETCH(QString, steps);
        QFETCH(int, source);
        QFETCH(bool, awaits);
        const QHash<QString, Framing> framings{{"map", Framing::Mapped},
            {"announce", Framing::Announced}, {"overdue", Framing::AnnouncementOverdue}};
        PlacementRule rule(formPlacement(), PixelScale(), announces);
        (void)rule.shown(std::nullopt);
        Source last = Source::None;
        for (const QString &step : steps.split(u' '))
            last = rule.framing(framings.value(step));
        QCOMPARE(int(last), source);
        QCOMPARE(rule.awaitsAnnouncement(), awaits);
    }

    void theFormEndsAtItsPlaceUnlessSomeoneElseMovesIt_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("announces");
        QTest::addColumn<QMargins>("drawn");
        QTest::addColumn<QMargins>("announced");
        QTest::addColumn<bool>("hasEstimate");
        QTest::addColumn<QMargins>("estimate");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QRect>("outer");
        QTest::addColumn<bool>("released");
        // How often the window is moved or resized after it is first shown: once for each
        // frame that turns out other than the one it was placed by, and never after someone
        // else has moved it.
        QTest::addColumn<int>("corrections");

        const QRect exact = designed;
        const QMargins none;
        // The form placed by the estimate (its frame's corner where the frame goes, its client
        // area as large as the estimate leaves it), then dragged by the player: where the
        // player left it.
        const QRect dragged
            = QRect(designed.topLeft() + QPoint(openboxFrame.left(), openboxFrame.top()),
                clientInside(designed, otherFrame, PixelScale()).size())
                  .translated(40, 30)
                  .marginsAdded(openboxFrame);
        const auto row = [](const char *name, qreal ratio, bool announces, QMargins drawn,
                             QMargins announced, std::optional<QMargins> estimate,
                             const char *events, QRect outer, bool released, int corrections) {
            QTest::newRow(name) << ratio << announces << drawn << announced << estimate.has_value()
                                << estimate.value_or(QMargins()) << QString::fromLatin1(events)
                                << outer << released << corrections;
        };
        row("announced early, no estimate", 1, true, openboxFrame, openboxFrame, std::nullopt,
            "announce map", exact, false, 1);
        row("announced late, no estimate", 1, true, openboxFrame, openboxFrame, std::nullopt,
            "map announce", exact, false, 1);
        row("announced while the manager places it", 1, true, openboxFrame, openboxFrame,
            otherFrame, "reparent announce map", exact, false, 1);
        row("announced in advance, then while the manager places it", 1, true, openboxFrame,
            openboxFrame, otherFrame, "announce reparent announce map", exact, false, 1);
        row("estimate right: nothing to correct", 1, true, openboxFrame, openboxFrame, openboxFrame,
            "map announce", exact, false, 0);
        row("estimate wrong: corrected", 1, true, openboxFrame, openboxFrame, otherFrame,
            "map announce", exact, false, 1);
        row("a manager that announces none: the tree", 1, false, blackboxFrame, none, std::nullopt,
            "map", exact, false, 1);
        row("a manager that announces none, estimate wrong", 1, false, blackboxFrame, none,
            openboxFrame, "map", exact, false, 1);
        row("not announced in time: the tree, then the announcement", 1, true, mutterDrawn,
            mutterVisible, std::nullopt, "map overdue announce", exact, false, 2);
        row("never announced: the tree", 1, true, blackboxFrame, blackboxFrame, std::nullopt,
            "map overdue", exact, false, 1);
        row("announced, then changed: placed by the new frame", 1, true, openboxFrame, openboxFrame,
            std::nullopt, "map announce reframed announce", exact, false, 2);
        // A passing step of the framing is no move: only the frame window's place tells.
        row("framed by steps, announced on the way", 1, true, openboxFrame, openboxFrame,
            std::nullopt, "map-in-steps announce settle", exact, false, 1);
        row("framed by steps, estimate right", 1, true, openboxFrame, openboxFrame, openboxFrame,
            "map-in-steps announce settle", exact, false, 0);
        row("framed by steps, then dragged by the player", 1, true, openboxFrame, openboxFrame,
            otherFrame, "map-in-steps moved announce settle", dragged, true, 0);
        // fluxbox announces a window of fixed size, as it maps it, a resize handle it does not
        // draw: only the frame drawn places it.
        const QMargins fluxboxBox(1, 20, 1, 1);
        row("a handle announced, not drawn, estimate right", 1, true, fluxboxBox, fluxboxBox,
            fluxboxBox, "map announce-handle announce", exact, false, 0);
        row("a handle announced, not drawn, estimate with the handle", 1, true, fluxboxBox,
            fluxboxBox, QMargins(1, 20, 1, 4), "map announce-handle announce", exact, false, 1);
        row("dragged by the player before the frame is known", 1, true, openboxFrame, openboxFrame,
            otherFrame, "map moved announce", dragged, true, 0);
        row("dragged by the player once placed, then reframed", 1, true, openboxFrame, openboxFrame,
            std::nullopt, "map announce moved reframed announce",
            exact.translated(40, 30)
                .marginsRemoved(openboxFrame)
                .marginsAdded(QMargins(4, 30, 4, 4)),
            true, 1);
        row("laid out by a tiling manager", 1, false, blackboxFrame, none, std::nullopt, "laid-out",
            QRect(0, 0, 512, 768), true, 0);
        // On scaled screens the frame is in the screen's pixels, the window in its own: within a
        // screen pixel of the design scaled.
        row("at 1.25", 1.25, true, QMargins(1, 25, 1, 6), QMargins(1, 25, 1, 6), std::nullopt,
            "map announce", PixelScale(1.25).toScreen(designed), false, 1);
        row("at 1.5, the manager keeping sizes to steps of two", 1.5, true, QMargins(1, 26, 1, 5),
            QMargins(1, 26, 1, 5), std::nullopt, "map announce", PixelScale(1.5).toScreen(designed),
            false, 1);
        row("at 2", 2, true, QMargins(1, 32, 1, 5), QMargins(1, 32, 1, 5), std::nullopt,
            "map announce", PixelScale(2).toScreen(designed), false, 1);
        row("at 2, a manager that announces none, estimate wrong", 2, false, QMargins(2, 46, 2, 20),
            none, openboxFrame, "map", PixelScale(2).toScreen(designed), false, 1);
    }

    void theFormEndsAtItsPlaceUnlessSomeoneElseMovesIt()
    {
        QFETCH(qreal, ratio);
        QFETCH(bool, announces);
        QFETCH(QMargins, drawn);
        QFETCH(QMargins, announced);
        QFETCH(bool, hasEstimate);
        QFETCH(QMargins, estimate);
        QFETCH(QString, events);
        QFETCH(QRect, outer);
        QFETCH(bool, released);
        QFETCH(int, corrections);

        const Desktop start(PixelScale(ratio), drawn, announced);
        const Played played = play(start, announces,
            hasEstimate ? std::optional(estimate) : std::nullopt, events, formPlacement());
        const QRect got = played.desktop.outer(announces);
        QVERIFY2(near(got, outer, ratio == 1 ? 0 : 1),
            qPrintable(QStringLiteral("(%1, %2) %3 × %4")
                           .arg(got.x())
                           .arg(got.y())
                           .arg(got.width())
                           .arg(got.height())));
        QCOMPARE(played.released, released);
        QCOMPARE(played.corrections, corrections);
    }

    void theBoxIsCentredByItsFrame_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<bool>("putsFrames");
        QTest::addColumn<QPoint>("slip");
        QTest::addColumn<bool>("hasEstimate");
        QTest::addColumn<QMargins>("estimate");
        const auto row = [](const char *name, qreal ratio, QMargins frame, bool putsFrames,
                             QPoint slip, std::optional<QMargins> estimate) {
            QTest::newRow(name) << ratio << frame << putsFrames << slip << estimate.has_value()
                                << estimate.value_or(QMargins());
        };
        const QPoint none;
        // The first window of all, nothing known of frames: its frame's corner is put where the
        // client area would go, and it is centred once the frame is known.
        row("first window, 1", 1.0, blackboxFrame, false, none, std::nullopt);
        row("first window, 1.25", 1.25, QMargins(1, 25, 1, 6), false, none, std::nullopt);
        row("first window, 2", 2.0, QMargins(1, 32, 1, 5), false, none, std::nullopt);
        row("estimate wrong", 1.0, blackboxFrame, false, none, openboxFrame);
        // A tiling manager floating the box puts its frame where its client area was asked to go.
        const QMargins floating(2, 18, 2, 2);
        row("floated, estimate right", 1.0, floating, true, none, floating);
        row("floated, estimate wrong", 1.0, floating, true, none, openboxFrame);
        row("floated, at 2", 2.0, floating, true, none, floating);
        // fvwm maps a window whose client area's place is asked for 9 pixels below it, and
        // then it is not where it was put: asked for by its frame, it is where it should be.
        const QMargins fvwmFrame(5, 23, 5, 5);
        row("a client area's place not kept when mapped, estimate right", 1.0, fvwmFrame, false,
            QPoint(0, 9), fvwmFrame);
        row("a client area's place not kept when mapped, no estimate", 1.0, fvwmFrame, false,
            QPoint(0, 9), std::nullopt);
        row("a client area's place not kept when mapped, at 2", 2.0, fvwmFrame, false, QPoint(0, 9),
            fvwmFrame);
    }

    void theBoxIsCentredByItsFrame()
    {
        QFETCH(qreal, ratio);
        QFETCH(QMargins, frame);
        QFETCH(bool, putsFrames);
        QFETCH(QPoint, slip);
        QFETCH(bool, hasEstimate);
        QFETCH(QMargins, estimate);
        // A box of 154 × 74 of its own pixels on a screen of 1024 × 768 screen pixels.
        const PixelScale scale(ratio);
        const QRect screen = scale.toWindow(QRect(0, 0, 1024, 768));
        const QSize size(154, 74);
        const auto centred = [&](const QMargins &drawn, const PixelScale &on) {
            return clientCentred(screen, size, drawn, on);
        };
        Desktop desktop(scale, frame, frame);
        desktop.putsFrames = putsFrames;
        desktop.slip = slip;
        const Played played = play(
            desktop, false, hasEstimate ? std::optional(estimate) : std::nullopt, "map", centred);
        const QRect outer = played.desktop.outer(false);
        const QRect client = outer.marginsRemoved(frame);
        QVERIFY(
            near(client, QRect(client.topLeft(), scale.toScreen(QRect(QPoint(), size)).size()), 1));
        const QPointF centre = QRectF(outer).center();
        QVERIFY2(qAbs(centre.x() - 512) <= 1 && qAbs(centre.y() - 384) <= 1,
            qPrintable(QStringLiteral("centre (%1, %2)").arg(centre.x()).arg(centre.y())));
        QVERIFY(!played.released);
    }
};

QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
