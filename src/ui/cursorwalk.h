#pragma once

#include "menumodel.h"
#include "model/member.h"
#include "platform/numberlocale.h"
#include "plot/deflectionplot.h"
#include "plot/memberplot.h"

#include <optional>
#include <string>

// What the keyboard's cursor walks along: the samples of a drawn picture, the element's or
// the member's, with the columns they are drawn in and what they read.
class WalkedCurve
{
public:
    virtual ~WalkedCurve() = default;
    virtual int lastSample() const = 0;
    virtual double abscissa(int sample) const = 0;
    // The sample nearest to an abscissa, within the picture.
    virtual int nearestSample(double x) const = 0;
    // Where M takes the cursor: the red marker's sample.
    virtual std::optional<int> markedSample() const = 0;
    virtual double columnOfAbscissa(double x) const = 0;
    virtual std::string readoutForAbscissa(double x) const = 0;

    double columnOfSample(int sample) const { return columnOfAbscissa(abscissa(sample)); }
};

// The element's plot, walked: its samples, its first marked extreme, its readout.
class ElementCurve final : public WalkedCurve
{
public:
    explicit ElementCurve(const plot::DrawnPlot &plot) : plot(plot) {}
    int lastSample() const override { return plot.lastSample; }
    double abscissa(int sample) const override { return plot.abscissa(sample); }
    int nearestSample(double x) const override;
    std::optional<int> markedSample() const override;
    double columnOfAbscissa(double x) const override;
    std::string readoutForAbscissa(double x) const override;

private:
    const plot::DrawnPlot &plot;
};

// The member's picture, walked: its samples along the whole member, the sample nearest to
// its largest deflection, the member's readout.
class MemberCurve final : public WalkedCurve
{
public:
    MemberCurve(const plot::DrawnMember &drawn, const Member &member, const NumberLocale &locale)
        : drawn(drawn), member(member), locale(locale)
    {
    }
    int lastSample() const override { return drawn.lastSample; }
    double abscissa(int sample) const override { return drawn.abscissa(sample); }
    int nearestSample(double x) const override;
    std::optional<int> markedSample() const override { return nearestSample(drawn.largest.x); }
    double columnOfAbscissa(double x) const override;
    std::string readoutForAbscissa(double x) const override;

private:
    const plot::DrawnMember &drawn;
    const Member &member;
    const NumberLocale &locale;
};

// The keyboard's cursor on a plot: a walk along its samples (arrows a sample at a time,
// ten with Shift, Home and End to the ends, M to the marked extreme, Escape to stop), or
// a place the values panel put it at between two samples. It keeps its place along the
// beam when the plot is drawn anew on another canvas.
class CursorWalk
{
public:
    enum class Step { NotTheWalks, Moved, Hidden };

    // A key on the picture: what it did to the cursor. The first arrow starts at the
    // marked extreme, and Right moves rightwards whichever way the samples run on screen.
    Step key(Key key, unsigned modifiers, const WalkedCurve &curve);

    void moveTo(int sample, const WalkedCurve &curve);
    // At an abscissa between samples: the cursor's sample is the nearest.
    void placeAt(double x, const WalkedCurve &curve);
    void hide();

    // The canvas is about to be cleared for another size: the place along the beam is kept.
    void keepPlaceOn(const WalkedCurve &curve);
    // A plot drawn anew: the cursor goes to the sample nearest its place, within the plot.
    void follow(const WalkedCurve &curve);

    bool shown() const { return cursor.has_value(); }
    bool placedByPanel() const { return abscissa.has_value(); }
    std::optional<int> sample() const { return cursor; }
    // The column it is drawn in and what it reads, on the plot it was placed on.
    std::optional<double> column(const WalkedCurve &curve) const;
    std::string readout(const WalkedCurve &curve) const;

    // The same on the element's plot.
    Step key(Key key, unsigned modifiers, const plot::DrawnPlot &plot)
    {
        return this->key(key, modifiers, ElementCurve(plot));
    }
    void moveTo(int sample, const plot::DrawnPlot &plot) { moveTo(sample, ElementCurve(plot)); }
    void placeAt(double x, const plot::DrawnPlot &plot) { placeAt(x, ElementCurve(plot)); }
    void keepPlaceOn(const plot::DrawnPlot &plot) { keepPlaceOn(ElementCurve(plot)); }
    void follow(const plot::DrawnPlot &plot) { follow(ElementCurve(plot)); }
    std::optional<double> column(const plot::DrawnPlot &plot) const { return column(ElementCurve(plot)); }
    std::string readout(const plot::DrawnPlot &plot) const { return readout(ElementCurve(plot)); }

private:
    std::optional<int> cursor;
    std::optional<double> abscissa; // where the values panel put it
    std::optional<double> near;     // across a resize: where the walk's cursor stood
};
