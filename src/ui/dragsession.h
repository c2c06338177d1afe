#pragma once

#include "enddrag.h"

#include <optional>
#include <string>
#include <utility>

// A drag of an end's handle with all it must put back: the values and texts from before
// the press (its EndDrag's), and the descriptions screen readers had then, which they
// keep hearing until the release tells the new result once.
class DragSession
{
public:
    static std::optional<DragSession> start(const plot::DrawnPlot &plot, PointF at, const BeamTexts &texts,
                                            const NumberLocale &locale, std::string description,
                                            std::string result, const plot::Pointer &pointer)
    {
        std::optional<EndDrag> drag = EndDrag::startAt(plot, at, texts, locale, pointer);
        if (!drag)
            return std::nullopt;
        return DragSession(std::move(*drag), std::move(description), std::move(result));
    }

    EndDrag &drag() { return dragged; }
    const EndDrag &drag() const { return dragged; }
    const std::string &descriptionBefore() const { return description; }
    const std::string &resultBefore() const { return result; }

private:
    DragSession(EndDrag drag, std::string description, std::string result)
        : dragged(std::move(drag)), description(std::move(description)), result(std::move(result))
    {
    }

    EndDrag dragged;
    std::string description;
    std::string result;
};
