// The two asking panels (values at x, the size of a PNG) in one dialog shell, and what
// the page saves and copies for the core.

import {drawingList, paint, say} from './painting.js';
import {wellFormed, reasonOf} from './follow.js';
import {followView} from './menu.js';

// A download's address stays valid this long, which any browser needs to start it.
const DOWNLOAD_URL_LIFETIME_MS = 60000;

// The shell both asking panels are built in: a dialog outside the window, so that the
// window stays as designed, titled for screen readers and hidden until asked for.
function buildDialog(tag, id, titleText) {
    const panel = document.createElement(tag);
    panel.id = id;
    panel.setAttribute('role', 'dialog');
    panel.setAttribute('aria-labelledby', `${id}Title`);
    panel.hidden = true;
    const title = document.createElement('h2');
    title.id = `${id}Title`;
    title.textContent = titleText;
    document.querySelector('main').append(panel);
    return {panel, title};
}

// A dialog's own close button, named for screen readers.
function buildCloseButton(name) {
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'close';
    close.textContent = '\u00d7';
    close.setAttribute('aria-label', name);
    return close;
}

// Closing a dialog gives the focus back to where it came from.
function openDialog(dialog, focus) {
    if (dialog.panel.hidden) {
        dialog.returnFocus = document.activeElement;
    }
    dialog.panel.hidden = false;
    focus.focus();
}

export function closeDialog(dialog, fallback) {
    dialog.panel.hidden = true;
    (dialog.returnFocus ?? fallback).focus();
}

// The panel that gives the values at a chosen abscissa, outside the window so that the
// window stays as designed; hidden until asked for.
export function buildValuesPanel(texts) {
    const {panel, title} = buildDialog('section', 'valuesPanel', texts.title);
    const close = buildCloseButton(texts.close);
    const label = document.createElement('label');
    label.textContent = `${texts.entryName}: `;
    const entry = document.createElement('input');
    entry.type = 'text';
    entry.id = texts.entryId;
    entry.autocomplete = 'off';
    entry.spellcheck = false;
    entry.setAttribute('aria-label', texts.entryName);
    label.append(entry);
    const answer = document.createElement('output');
    answer.id = texts.answerId;
    answer.setAttribute('role', 'status');
    answer.setAttribute('aria-live', 'polite');
    answer.textContent = texts.prompt;
    panel.append(title, close, label, answer);
    return {panel, entry, answer, close, returnFocus: null};
}

// The panel asks the view that opened it: the window's picture or the member's.
export function openValuesPanel(page) {
    page.values.view = page;
    showValuesAnswer(page);
    openDialog(page.values, page.values.entry);
    page.values.entry.select();
}

function closeValuesPanel(page) {
    closeDialog(page.values, page.ui.canvas);
}

export function showValuesAnswer(page) {
    const answer = page.picture.valuesAnswer();
    if (page.values.answer.textContent !== answer) {
        page.values.answer.textContent = answer;
    }
    page.values.answer.classList.toggle('refused', page.picture.valuesRefused());
}

function askValues(page) {
    followView(page, page.picture.valuesAt(wellFormed(page.values.entry.value)));
    if (page.picture.valuesRefused()) {
        page.values.entry.select();
    }
}

export function wireValuesPanel(page) {
    const values = page.values;
    values.entry.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
            event.preventDefault();
            askValues(values.view ?? page);
        }
    });
    closedByEscapeAnd(values.panel, values.close, () => closeValuesPanel(values.view ?? page));
}

// A panel closes with Escape inside it, or with its own button.
export function closedByEscapeAnd(panel, button, close) {
    panel.addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
            event.preventDefault();
            close();
        }
    });
    button.addEventListener('click', close);
}

function pictureBlob(canvas, reasons) {
    return new Promise((resolve, reject) => {
        canvas.toBlob((blob) => blob ? resolve(blob) : reject(new Error(reasons.pictureNotEncoded)), 'image/png');
    });
}

function download(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFETIME_MS);
}

// A copied table is confirmed in the status line; a copy the browser refuses is said in
// plain words, the table shown selected in a text box to copy by hand where the core says
// it is not too long for one.
export async function copyText(page, reaction) {
    const box = page.copyBox;
    try {
        if (!navigator.clipboard?.writeText) {
            throw new Error(page.design.reasons.noTextClipboard);
        }
        await navigator.clipboard.writeText(reaction.text);
        box.hidden = true;
        showStatus(page, reaction.status);
    } catch {
        page.status.textContent = '';
        const length = reaction.text.length;
        say(page, page.core.valuesCopyRefused(length));
        if (!page.core.valuesCopiedByHand(length)) {
            box.value = '';
            box.hidden = true;
            return;
        }
        box.value = reaction.text;
        box.hidden = false;
        box.focus();
        box.select();
    }
}

// The status line's word, for as long as the core says, as on the desktop.
function showStatus(page, text) {
    page.status.textContent = text;
    clearTimeout(page.statusTimer);
    page.statusTimer = setTimeout(() => { page.status.textContent = ''; },
                                  page.design.csvChoice.statusSeconds * 1000);
}

function downloadValues(page, reaction, parts) {
    try {
        download(new Blob(parts, {type: reaction.mediaType}), reaction.fileName);
    } catch (error) {
        say(page, page.core.valuesSaveFailure(reaction.fileName, wellFormed(reasonOf(error))));
    }
}

// Only the file chosen is made: by a view that writes in steps, in its steps.
function saveValuesFile(page, reaction, file) {
    if (page.writeInSteps) {
        page.writeInSteps(() => page.picture.startValues(file.kind), (parts) => downloadValues(page, reaction, parts));
        return;
    }
    downloadValues(page, reaction, [page.picture.valuesCsv(file.kind)]);
}

// Where the core offers two CSV files (the user's spreadsheet's first), the page asks
// which, as the desktop's save dialog does with its file types.
export function saveValues(page, reaction) {
    const files = reaction.csvFiles;
    if (files.length === 1) {
        saveValuesFile(page, reaction, files[0]);
        return;
    }
    const dialog = page.csvPanel;
    dialog.choices.replaceChildren(...files.map((file, index) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.id = `csvFile${index}`;
        button.textContent = file.filter;
        button.addEventListener('click', () => {
            closeDialog(dialog, page.ui.canvas);
            saveValuesFile(page, reaction, file);
        });
        return button;
    }));
    openDialog(dialog, dialog.choices.firstElementChild);
}

// The question which CSV file to save, in the asking panels' shell.
export function buildCsvPanel(texts) {
    const {panel, title} = buildDialog('section', 'csvPanel', texts.title);
    const close = buildCloseButton(texts.close);
    const choices = document.createElement('div');
    panel.append(title, close, choices);
    return {panel, close, choices, returnFocus: null};
}

export function buildCopyBox(texts) {
    const box = document.createElement('textarea');
    box.id = 'copyBox';
    box.readOnly = true;
    box.hidden = true;
    box.setAttribute('aria-label', texts.copyBox);
    document.getElementById('message').after(box);
    return box;
}

// The picture drawn anew `width` pixels wide by the core, on a canvas of its own.
function pictureAtWidth(page, width) {
    const size = page.picture.drawAt(width);
    if (size === null) {
        throw new Error(page.design.reasons.pictureNotDrawn);
    }
    const canvas = document.createElement('canvas');
    paint(page, drawingList(page.picture.sizedOps(), page.picture.sizedTexts(), page.layout), 1, canvas, size);
    return canvas;
}

export async function savePicture(page, reaction, width = null) {
    // A view that writes its SVG in steps writes it so.
    if (reaction.format !== 'png' && page.writeInSteps) {
        page.writeInSteps(() => page.picture.startSvg(), (parts) => {
            try {
                download(new Blob(parts, {type: reaction.mediaType}), reaction.fileName);
            } catch (error) {
                say(page, page.core.saveFailure(reaction.fileName, wellFormed(reasonOf(error))));
            }
        });
        return;
    }
    try {
        const blob = reaction.format === 'png'
            ? await pictureBlob(width === null ? page.ui.canvas : pictureAtWidth(page, width), page.design.reasons)
            : new Blob([page.picture.svg()], {type: reaction.mediaType});
        download(blob, reaction.fileName);
    } catch (error) {
        say(page, page.core.saveFailure(reaction.fileName, wellFormed(reasonOf(error))));
    }
}

// The panel that asks a PNG's size before it is saved, outside the window like the values
// panel: the core's sizes, one with a width typed in, and the core's refusal of a width.
export function buildSizePanel(texts) {
    const {panel, title} = buildDialog('form', 'sizePanel', texts.title);
    panel.append(title);
    let entry = null;
    for (const choice of texts.choices) {
        const label = document.createElement('label');
        const radio = document.createElement('input');
        radio.type = 'radio';
        radio.name = 'saveSize';
        radio.value = choice.name;
        radio.id = choice.name;
        label.append(radio, ` ${choice.text}`);
        panel.append(label);
        if (choice.typed) {
            entry = document.createElement('input');
            entry.type = 'text';
            entry.id = texts.widthId;
            entry.autocomplete = 'off';
            entry.spellcheck = false;
            entry.inputMode = 'numeric';
            entry.setAttribute('aria-label', choice.text);
            // Typing a width chooses it.
            entry.addEventListener('input', () => {
                radio.checked = true;
            });
            label.append(' ', entry);
        }
    }
    const message = document.createElement('output');
    message.id = texts.messageId;
    message.setAttribute('role', 'status');
    message.setAttribute('aria-live', 'polite');
    const save = document.createElement('button');
    save.type = 'submit';
    save.textContent = texts.save;
    const cancel = document.createElement('button');
    cancel.type = 'button';
    cancel.textContent = texts.cancel;
    panel.append(message, save, cancel);
    return {panel, entry, message, cancel, reaction: null, returnFocus: null};
}

export function openSizePanel(page, reaction) {
    const sizes = page.sizes;
    sizes.view = page;
    sizes.reaction = reaction;
    sizes.message.textContent = '';
    const chosen = sizes.panel.querySelector('input[name="saveSize"]:checked')
        ?? sizes.panel.querySelector('input[name="saveSize"]');
    chosen.checked = true;
    openDialog(sizes, chosen);
}

function closeSizePanel(page) {
    page.sizes.reaction = null;
    closeDialog(page.sizes, page.ui.canvas);
}

// Saves at the size chosen, or says why the width typed is refused and keeps the panel open.
function saveAtChosenSize(page) {
    const sizes = page.sizes;
    const choice = sizes.panel.querySelector('input[name="saveSize"]:checked').value;
    const answer = page.picture.saveWidth(choice, wellFormed(sizes.entry.value));
    if (answer.message !== undefined) {
        sizes.message.textContent = answer.message;
        sizes.entry.focus();
        sizes.entry.select();
        return undefined;
    }
    const reaction = sizes.reaction;
    closeSizePanel(page);
    return savePicture(page, reaction, answer.width);
}

export function wireSizePanel(page) {
    const sizes = page.sizes;
    sizes.panel.addEventListener('submit', (event) => {
        event.preventDefault();
        saveAtChosenSize(sizes.view ?? page);
    });
    closedByEscapeAnd(sizes.panel, sizes.cancel, () => closeSizePanel(sizes.view ?? page));
}

// The browser may refuse the clipboard (no permission, no image support): the page says so.
export async function copyPicture(page) {
    try {
        if (!navigator.clipboard?.write || typeof ClipboardItem === 'undefined') {
            throw new Error(page.design.reasons.noPictureClipboard);
        }
        await navigator.clipboard.write([new ClipboardItem({'image/png': pictureBlob(page.ui.canvas, page.design.reasons)})]);
    } catch (error) {
        say(page, page.core.copyFailure(wellFormed(reasonOf(error))));
    }
}
