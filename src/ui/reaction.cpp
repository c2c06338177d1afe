/*
 * Reads what a Reaction asks of the face. One lookup turns an action into the name the face knows
 * it by. Others give the first announcement, refusal message, refused field or texts to set among
 * the actions, each empty when the reaction holds no such action.
 */
#include "reaction.h"

#include <array>

std::string_view faceActionName(const FaceAction &action)
{
    // Indexed by the action's alternative in FaceAction, so the order follows that variant's; an
    // empty name marks an action deed() passes over.
    static constexpr std::array<std::string_view, std::variant_size_v<FaceAction>> Names{
        "openMenu", "copyPicture", "savePicture", "showValuesPanel", "copyText", "saveValues",
        "enterFullScreen", "leaveFullScreen", "", "", "", "showMemberView", "openElement", "", "copyValues"};
    return Names[action.index()];
}

std::string_view Reaction::deed() const
{
    // The first named action in list order wins; none gives an empty name.
    for (const FaceAction &action : actions) {
        if (!faceActionName(action).empty())
            return faceActionName(action);
    }
    return {};
}

std::string Reaction::announcement() const
{
    const face::Announce *said = find<face::Announce>();
    return said ? said->text : std::string();
}

std::string Reaction::message() const
{
    const face::Refuse *refusal = find<face::Refuse>();
    return refusal ? refusal->message : std::string();
}

std::optional<BeamField> Reaction::field() const
{
    const face::Refuse *refusal = find<face::Refuse>();
    return refusal ? refusal->field : std::nullopt;
}

std::vector<FieldText> Reaction::fieldTexts() const
{
    const face::SetFieldTexts *set = find<face::SetFieldTexts>();
    return set ? set->texts : std::vector<FieldText>();
}
