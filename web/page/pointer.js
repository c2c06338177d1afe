// The pointer and the keys on the picture: forwarded to the core, whose answer the page
// follows; a drag of a handle has the pointer to itself.

import {columnAt, showReadout, hideReadout, showCursor, pictureScale} from './painting.js';
import {follow, readTexts} from './follow.js';
import {menuOfPress} from './menu.js';

// A tooltip shows this far below and right of the pointer, as browsers place their own.
export const POINTER_READOUT_OFFSET = {x: 12, y: 18};

// A key goes to the core as the browser names it; what it does is the core's answer.
function onKey(page, event, onPicture) {
    const reaction = page.picture.key(event.key, event.shiftKey, event.ctrlKey, event.altKey, event.metaKey,
                                      onPicture);
    if (reaction.handled) {
        event.preventDefault();
        event.stopPropagation();
        follow(page, reaction);
    }
}

function onPicturePointer(page, event) {
    const text = page.picture.readoutAt(columnAt(page, event.clientX));
    if (text) {
        showReadout(page.readout, text, event.clientX + POINTER_READOUT_OFFSET.x, event.clientY + POINTER_READOUT_OFFSET.y);
    } else {
        hideReadout(page.readout);
    }
}

// A pointer's place in the picture's CSS pixels, whatever the window's scale; during a
// drag from the canvas's place at the press, so that a move does not ask for a layout.
export function picturePoint(page, event, place = picturePlace(page)) {
    return {x: (event.clientX - place.left) / place.scale - page.ui.border,
            y: (event.clientY - place.top) / place.scale - page.ui.border};
}

export function picturePlace(page) {
    const canvas = page.ui.canvas;
    const rect = canvas.getBoundingClientRect();
    return {left: rect.left, top: rect.top, scale: pictureScale(canvas)};
}

// The main button on a handle starts a drag, which has the pointer to itself until it
// ends; any other press is the readout's.
function onPicturePress(page, event) {
    if (event.button === 0 && page.drag === null) {
        const place = picturePlace(page);
        const at = picturePoint(page, event, place);
        const reaction = page.picture.pointerPress(at.x, at.y, readTexts(page.ui.fields), event.pointerType, place.scale);
        if (reaction.handled) {
            page.drag = {pointerId: event.pointerId, place};
            page.ui.canvas.setPointerCapture(event.pointerId);
            hideReadout(page.readout);
            follow(page, reaction);
            return;
        }
    }
    onPicturePointer(page, event);
}

function onPictureMove(page, event) {
    if (page.drag?.pointerId === event.pointerId) {
        const at = picturePoint(page, event, page.drag.place);
        follow(page, page.picture.pointerMove(at.x, at.y));
        return;
    }
    const place = picturePlace(page);
    const at = picturePoint(page, event, place);
    const cursor = page.picture.grabsAt(at.x, at.y, event.pointerType, place.scale) ? 'ns-resize' : '';
    if (page.ui.canvas.style.cursor !== cursor) {
        page.ui.canvas.style.cursor = cursor;
    }
    onPicturePointer(page, event);
}

function onPictureRelease(page, event, cancelled) {
    if (page.drag?.pointerId !== event.pointerId) {
        return;
    }
    const at = picturePoint(page, event, page.drag.place);
    page.drag = null;
    follow(page, cancelled ? page.picture.pointerCancel() : page.picture.pointerRelease(at.x, at.y));
}

// The keyboard cursor's readout where the cursor is shown, else none.
export function restoreReadout(page) {
    if (page.picture.cursor() !== null) {
        showCursor(page);
    } else {
        hideReadout(page.readout);
    }
}

export function wirePicture(page) {
    const canvas = page.ui.canvas;
    canvas.addEventListener('keydown', (event) => onKey(page, event, true));
    canvas.addEventListener('blur', () => follow(page, page.picture.focusLost()));
    canvas.addEventListener('pointermove', (event) => onPictureMove(page, event));
    canvas.addEventListener('pointerdown', (event) => onPicturePress(page, event));
    canvas.addEventListener('pointerup', (event) => onPictureRelease(page, event, false));
    canvas.addEventListener('pointercancel', (event) => onPictureRelease(page, event, true));
    // The capture lost without a release (the canvas hidden, say): the drag ends as it stands.
    canvas.addEventListener('lostpointercapture', (event) => onPictureRelease(page, event, false));
    canvas.addEventListener('pointerleave', (event) => {
        // A finger lifts as it leaves: its readout stays until the next touch elsewhere.
        if (event.pointerType !== 'touch') {
            restoreReadout(page);
        }
    });
    canvas.addEventListener('contextmenu', (event) => {
        event.preventDefault();
        // A finger dragging a handle is no long press; nor is the browser's menu for it.
        if (page.drag || menuOfPress(page)) {
            return;
        }
        // Where it opens, at the pointer or in the middle for the Menu key, is the core's.
        const at = picturePoint(page, event);
        follow(page, page.picture.contextMenu(at.x, at.y, event.button === 2));
    });
    // Shortcuts of the whole window (Ctrl+S) work wherever the focus is.
    document.addEventListener('keydown', (event) => {
        if (event.target !== canvas && !page.menu.contains(event.target)) {
            onKey(page, event, false);
        }
    });
}
