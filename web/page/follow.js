// Following the core: what the page shows after each of its answers, the same for the
// first module and the whole core, and the texts it reads from the page. The views that
// only the whole core serves (views.js) add theirs through page.views once it is in.

import {repaint, say} from './painting.js';

// The separators of the browser's language, as the desktop takes them from its locale.
export function numberSeparators(format) {
    const parts = format.formatToParts(12345.6);
    const part = (type) => parts.find((p) => p.type === type)?.value ?? '';
    return {decimal: part('decimal') || '.', group: part('group')};
}

// A text as the core takes it: UTF-8 cannot carry a lone surrogate, which would swallow
// the character after it on the way.
export function wellFormed(text) {
    return text.toWellFormed ? text.toWellFormed() : text.replace(/\p{Surrogate}/gu, '\uFFFD');
}

// A field not being edited shows the start of its text, where a number's sign and first
// digits are.
export function showStart(box) {
    if (document.activeElement !== box) {
        box.setSelectionRange(0, 0);
        box.scrollLeft = 0;
    }
}

// The plot on show, as the test hooks and the picture's description read it.
export function shownPlot(page) {
    const plot = page.picture.plot();
    return plot && {drawn: true, ...plot, description: page.picture.resultDescription(), ops: page.ops};
}

// Each unit label as the core words it for its field's text.
export function showUnitLabels(page) {
    const boxes = [...page.ui.fields.values()];
    for (const {control, field} of page.design.unitLabels) {
        const label = document.getElementById(control);
        const text = page.picture.unitLabel(field, wellFormed(boxes[field].value));
        if (label.textContent !== text) {
            label.textContent = text;
        }
    }
}

// Shows what the core holds after an event, and does what it asks of the page.
export function follow(page, reaction) {
    // Texts put in the fields (a drag, an element opened) change their unit labels too.
    showUnitLabels(page);
    // A dragged handle's value: the fields follow, which draws nothing by itself.
    for (const {field, text} of reaction.fieldTexts) {
        const box = page.ui.fields.get(field);
        if (box.value !== text) {
            box.value = text;
        }
        showStart(box);
    }
    const revision = page.picture.revision();
    if (revision !== page.revision) {
        page.revision = revision;
        page.ops = [];
        page.opsRatio = null;
        repaint(page);
        page.last = shownPlot(page);
        page.description.textContent = page.last?.description ?? '';
    }
    page.views?.showViewState(page);
    if (reaction.announcement) {
        page.announcer.textContent = reaction.announcement;
    }
    if (reaction.message) {
        say(page, reaction.message);
        const field = page.ui.fields.get(reaction.field);
        if (field) {
            field.focus();
            field.select();
        }
    }
    return page.views?.runAction(page, reaction);
}

export function readTexts(fields) {
    return [...fields.values()].map((field) => wellFormed(field.value));
}

export function drawFromTexts(page, cause) {
    const reaction = page.picture.redraw(readTexts(page.ui.fields), cause);
    if (reaction.message) {
        page.last = {drawn: false, field: reaction.field, message: reaction.message};
    } else {
        say(page, '');
    }
    follow(page, reaction);
}

// An error's message without its full stop, to end a sentence of the core's.
export function reasonOf(error) {
    const reason = error instanceof Error && error.message ? error.message : String(error);
    return reason.replace(/\.$/, '');
}
