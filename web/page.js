// Function Graphs in the browser. The core, compiled to WebAssembly, holds the picture and
// decides what every key, click and menu entry does; this script builds the window from
// the core's design, forwards the page's events to the core, paints its drawing list and
// shows what it answers.

// Where the canvas's own fonts are missing, the browser's usual sans faces.
const FALLBACK_FONT_FAMILIES = ['Arial', 'Helvetica', 'sans-serif'];
// A tooltip shows this far below and right of the pointer, as browsers place their own.
const POINTER_READOUT_OFFSET = {x: 12, y: 18};
// A download's address stays valid this long, which any browser needs to start it.
const DOWNLOAD_URL_LIFETIME_MS = 60000;

// The separators of the browser's language, as the desktop takes them from its locale.
function numberSeparators(format) {
    const parts = format.formatToParts(12345.6);
    const part = (type) => parts.find((p) => p.type === type)?.value ?? '';
    return {decimal: part('decimal') || '.', group: part('group')};
}

// The canvas's font in whole pixels, as the desktop's font metrics give them, so that
// text sits on the grid.
function canvasFont(context, design) {
    const size = design.fontPixels;
    const families = [...design.fontFamilies, ...FALLBACK_FONT_FAMILIES].join(', ');
    const css = `${size}px ${families}`;
    context.font = css;
    const metrics = context.measureText('Max Def 0123456789');
    const ascent = Math.ceil(metrics.fontBoundingBoxAscent ?? size * 0.9);
    const descent = Math.ceil(metrics.fontBoundingBoxDescent ?? size * 0.25);
    return {css, families, size, ascent, lineHeight: ascent + descent};
}

// A text as the core takes it: UTF-8 cannot carry a lone surrogate, which would swallow
// the character after it on the way.
function wellFormed(text) {
    return text.toWellFormed ? text.toWellFormed() : text.replace(/\p{Surrogate}/gu, '\uFFFD');
}

function place(element, rect) {
    element.classList.add('placed');
    element.style.left = `${rect.left}px`;
    element.style.top = `${rect.top}px`;
    element.style.width = `${rect.width}px`;
    element.style.height = `${rect.height}px`;
}

function makeCanvas(design) {
    const canvas = document.createElement('canvas');
    canvas.tabIndex = 0;
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', design.canvasName);
    canvas.setAttribute('aria-describedby', 'pictureDescription');
    canvas.setAttribute('aria-keyshortcuts', design.pictureKeys);
    canvas.style.borderWidth = `${design.pictureBorder}px`;
    return canvas;
}

function makeFrame(control) {
    const frame = document.createElement('div');
    frame.className = 'frame';
    frame.setAttribute('role', 'group');
    const caption = document.createElement('span');
    caption.className = 'frame-caption';
    caption.id = `${control.name}Caption`;
    caption.textContent = control.caption;
    frame.setAttribute('aria-labelledby', caption.id);
    frame.append(caption);
    return frame;
}

function makeTextBox(field) {
    const box = document.createElement('input');
    box.type = 'text';
    box.className = 'textbox';
    box.value = field.defaultText;
    box.title = field.toolTip;
    box.autocomplete = 'off';
    box.spellcheck = false;
    box.setAttribute('aria-label', field.caption);
    return box;
}

function makeControl(control, field, design) {
    switch (control.kind) {
    case 'canvas':
        return makeCanvas(design);
    case 'frame':
        return makeFrame(control);
    case 'textbox':
        return makeTextBox(field);
    case 'button': {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = control.caption;
        button.title = design.buttonToolTip;
        return button;
    }
    case 'label': {
        const label = document.createElement('span');
        label.className = 'label';
        label.textContent = control.caption;
        return label;
    }
    default:
        return document.createElement('div');
    }
}

// The window from the design: every control in tab order, so the page's order is the
// design's, placed where the design (and for the canvas and panel, the layout rule) puts it.
function buildWindow(design, host) {
    const fields = new Map(design.fields.map((field) => [field.name, field]));
    const canvasControl = design.controls.find((control) => control.kind === 'canvas');
    const panelControl = design.controls.find((control) => control.kind === 'panel');
    const rule = design.laidOut;
    const elements = new Map([['', host]]);
    for (const control of design.controls) {
        const element = makeControl(control, fields.get(control.name), design);
        element.id = control.name;
        const rect = control === canvasControl ? rule.canvas : control === panelControl ? rule.panel : control;
        place(element, rect);
        (elements.get(control.container) ?? host).append(element);
        elements.set(control.name, element);
    }
    const border = design.pictureBorder;
    const inner = {
        left: rule.canvas.left + border,
        top: rule.canvas.top + border,
        width: rule.canvas.width - 2 * border,
        height: rule.canvas.height - 2 * border,
    };
    const cursorLine = document.createElement('div');
    cursorLine.id = 'cursorLine';
    place(cursorLine, {...inner, width: 1});
    cursorLine.style.background = `rgb(0 0 0 / ${design.cursorOpacity})`;
    cursorLine.hidden = true;
    elements.get(canvasControl.name).after(cursorLine);
    return {
        canvas: elements.get(canvasControl.name),
        button: elements.get('Command1'),
        // In the order the core reads them.
        fields: new Map(design.fields.map((field) => [field.name, elements.get(field.name)])),
        cursorLine,
        border,
        pictureSize: {width: inner.width, height: inner.height},
        pictureLeft: inner.left,
        designSize: {width: inner.width, height: inner.height},
        designLeft: inner.left,
    };
}

// The picture's menu as the core offers it, its entries named by the core's names.
function buildMenu(menu, items) {
    menu.replaceChildren();
    for (const item of items) {
        if (item.separatorBefore) {
            const separator = document.createElement('div');
            separator.setAttribute('role', 'separator');
            menu.append(separator);
        }
        const entry = document.createElement('button');
        entry.type = 'button';
        entry.tabIndex = -1;
        entry.dataset.command = item.name;
        entry.textContent = item.text;
        entry.setAttribute('role', item.checkable ? 'menuitemcheckbox' : 'menuitem');
        if (item.shortcut) {
            entry.setAttribute('aria-keyshortcuts', item.shortcut.replace('Ctrl', 'Control'));
            entry.dataset.shortcut = item.shortcut;
        }
        menu.append(entry);
    }
}

// The entries' checks as the core has them now, looked at again only when they change
// (a drag draws many times a second, the menu as it was).
function updateMenu(page) {
    const state = page.picture.menuState();
    if (state === page.menuState) {
        return;
    }
    page.menuState = state;
    for (const item of page.picture.menu()) {
        const entry = page.menu.querySelector(`[data-command="${item.name}"]`);
        if (item.checkable) {
            entry.setAttribute('aria-checked', String(item.checked));
        }
        entry.setAttribute('aria-disabled', String(!item.enabled));
    }
}

// The panel that gives the values at a chosen abscissa, outside the window so that the
// window stays as designed; hidden until asked for.
function buildValuesPanel(texts) {
    const panel = document.createElement('section');
    panel.id = 'valuesPanel';
    panel.setAttribute('role', 'dialog');
    panel.setAttribute('aria-labelledby', 'valuesPanelTitle');
    panel.hidden = true;
    const title = document.createElement('h2');
    title.id = 'valuesPanelTitle';
    title.textContent = texts.title;
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'close';
    close.textContent = '\u00d7';
    close.setAttribute('aria-label', texts.close);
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
    document.querySelector('main').append(panel);
    return {panel, entry, answer, close};
}

// The button that opens the picture's menu where there is no right button or Menu key (a
// touch screen): below the window, so that the window stays as designed, and after it in
// the tab order.
function buildMenuButton(texts) {
    const button = document.createElement('button');
    button.type = 'button';
    button.id = texts.id;
    button.textContent = texts.text;
    button.setAttribute('aria-haspopup', 'menu');
    button.setAttribute('aria-controls', 'pictureMenu');
    button.setAttribute('aria-expanded', 'false');
    document.getElementById('stageBox').after(button);
    return button;
}

function openValuesPanel(page) {
    // Closing it gives the focus back to where it came from, as a dialog does.
    if (page.values.panel.hidden) {
        page.values.returnFocus = document.activeElement;
    }
    page.values.panel.hidden = false;
    page.values.entry.focus();
    page.values.entry.select();
}

function closeValuesPanel(page) {
    page.values.panel.hidden = true;
    (page.values.returnFocus ?? page.ui.canvas).focus();
}

function showValuesAnswer(page) {
    const answer = page.picture.valuesAnswer();
    if (page.values.answer.textContent !== answer) {
        page.values.answer.textContent = answer;
    }
    page.values.answer.classList.toggle('refused', page.picture.valuesRefused());
}

function askValues(page) {
    follow(page, page.picture.valuesAt(wellFormed(page.values.entry.value)));
    if (page.picture.valuesRefused()) {
        page.values.entry.select();
    }
}

function wireValuesPanel(page) {
    const values = page.values;
    values.entry.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
            event.preventDefault();
            askValues(page);
        }
    });
    closedByEscapeAnd(values.panel, values.close, () => closeValuesPanel(page));
}

// A panel closes with Escape inside it, or with its own button.
function closedByEscapeAnd(panel, button, close) {
    panel.addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
            event.preventDefault();
            close();
        }
    });
    button.addEventListener('click', close);
}

function cssColor(rgb) {
    return `#${rgb.toString(16).padStart(6, '0')}`;
}

// Odd widths run through pixel centres, even widths along pixel edges.
function strokeOffset(width) {
    return width % 2 === 1 ? 0.5 : 0;
}

function penWidth(width) {
    return Math.max(1, width);
}

// The width an operation's strokes and dots are drawn with: its own at its zoom.
function opWidth(op) {
    return penWidth(op.width * op.zoom);
}

// Where a stroke runs from the operation's points: a snapped point is a pixel, whose middle
// or edge the stroke follows by its width; a point at its true position is the stroke's middle.
function opOffset(op) {
    return op.fine ? 0 : strokeOffset(opWidth(op));
}

// The canvas's font at an operation's zoom.
function zoomedFont(font, zoom) {
    return zoom === 1 ? font.css : `${font.size * zoom}px ${font.families}`;
}

// A drawing list, placed on the pixels of a screen by the core, read in place from its
// memory as the core lays it out; its texts in order.
function drawingList(data, texts, layout) {
    const ops = [];
    let text = 0;
    for (let at = 0; at < data.length;) {
        const op = {kind: data[at + layout.kind], color: data[at + layout.color], width: data[at + layout.width],
                    dash: data[at + layout.dash], x1: data[at + layout.fromX], y1: data[at + layout.fromY],
                    x2: data[at + layout.toX], y2: data[at + layout.toY], zoom: data[at + layout.zoom],
                    fine: data[at + layout.fine] !== 0};
        const points = 2 * data[at + layout.points];
        at += layout.fields;
        if (op.kind === layout.text) {
            op.text = texts[text++];
        }
        if (op.kind === layout.polyline) {
            op.points = Array.from(data.subarray(at, at + points));
        }
        at += points;
        ops.push(op);
    }
    return ops;
}

function setPen(context, op, dashes) {
    const width = opWidth(op);
    context.lineWidth = width;
    context.strokeStyle = cssColor(op.color);
    context.setLineDash(dashes[op.dash].map((length) => length * width));
    context.lineCap = op.dash === 0 ? 'square' : 'butt';
}

// A square of the pen's width on a pixel, as a pen that does not move draws it, or centred
// on a point at its true position.
function fillSquare(context, op) {
    const width = opWidth(op);
    const before = op.fine ? width / 2 : Math.trunc((width - 1) / 2);
    context.fillStyle = cssColor(op.color);
    context.fillRect(op.x1 - before, op.y1 - before, width, width);
}

function paintPolyline(context, op, dashes) {
    const offset = opOffset(op);
    setPen(context, op, dashes);
    context.beginPath();
    for (let k = 0; k + 1 < op.points.length; k += 2) {
        const x = op.points[k] + offset;
        const y = op.points[k + 1] + offset;
        if (k === 0) {
            context.moveTo(x, y);
        } else {
            context.lineTo(x, y);
        }
    }
    context.stroke();
}

function paintOp(context, op, page) {
    const layout = page.layout;
    switch (op.kind) {
    case layout.fill:
        // The whole bitmap, to the last device pixel whatever the ratio.
        context.save();
        context.setTransform(1, 0, 0, 1, 0, 0);
        context.fillStyle = cssColor(op.color);
        context.fillRect(0, 0, context.canvas.width, context.canvas.height);
        context.restore();
        break;
    case layout.dot:
        fillSquare(context, op);
        break;
    case layout.text:
        context.fillStyle = cssColor(op.color);
        context.font = zoomedFont(page.font, op.zoom);
        context.fillText(op.text, op.x1, op.y1 + page.font.ascent * op.zoom);
        break;
    case layout.polyline:
        paintPolyline(context, op, page.dashPatterns);
        break;
    default:
        break;
    }
}

function samePen(a, b) {
    return a.color === b.color && a.width === b.width && a.dash === b.dash && a.zoom === b.zoom && a.fine === b.fine;
}

// Replays the drawing list at the screen's pixel density, on the picture or on another
// canvas of the given size. A run of lines with one pen (the curve is hundreds of them)
// is stroked as one path of separate segments: each keeps its own square ends, as when
// drawn alone, at a fraction of the cost.
function paint(page, ops, ratio, canvas = page.ui.canvas, size = page.ui.pictureSize) {
    const width = Math.max(1, Math.round(size.width * ratio));
    const height = Math.max(1, Math.round(size.height * ratio));
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
    }
    const context = canvas.getContext('2d');
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.font = page.font.css;
    context.textBaseline = 'alphabetic';
    context.lineJoin = 'miter';
    let pen = null; // the pen of the run of lines being gathered into the path
    for (const op of ops) {
        const line = op.kind === page.layout.line;
        if (line && (op.x1 !== op.x2 || op.y1 !== op.y2)) {
            if (pen === null || !samePen(pen, op)) {
                if (pen !== null) {
                    context.stroke();
                }
                pen = op;
                setPen(context, op, page.dashPatterns);
                context.beginPath();
            }
            const offset = opOffset(op);
            context.moveTo(op.x1 + offset, op.y1 + offset);
            context.lineTo(op.x2 + offset, op.y2 + offset);
            continue;
        }
        if (pen !== null) {
            context.stroke();
            pen = null;
        }
        if (line) {
            // A line from a pixel to itself is that pixel, as wide as the pen.
            fillSquare(context, op);
        } else {
            paintOp(context, op, page);
        }
    }
    if (pen !== null) {
        context.stroke();
    }
}

// The drawing list is placed for one pixel ratio: at another it is read anew, not drawn again.
function repaint(page) {
    if (page.ops) {
        const ratio = window.devicePixelRatio || 1;
        if (ratio !== page.opsRatio) {
            page.ops = drawingList(page.picture.screenOps(ratio), page.picture.opTexts(), page.layout);
            page.opsRatio = ratio;
        }
        paint(page, page.ops, ratio);
    }
}

function watchPixelRatio(onChange) {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
        onChange();
        watchPixelRatio(onChange);
    }, {once: true});
}

function say(page, text) {
    page.message.textContent = text;
}

function pictureScale(canvas) {
    const width = canvas.offsetWidth;
    return width > 0 ? canvas.getBoundingClientRect().width / width : 1;
}

// A pointer's column in the picture's CSS pixels, whatever the window's scale.
function columnAt(page, clientX) {
    const canvas = page.ui.canvas;
    return (clientX - canvas.getBoundingClientRect().left) / pictureScale(canvas) - page.ui.border;
}

function showReadout(box, text, x, y) {
    box.textContent = text;
    box.hidden = false;
    const margin = 4;
    const left = Math.max(margin, Math.min(x, window.innerWidth - box.offsetWidth - margin));
    const top = Math.max(margin, Math.min(y, window.innerHeight - box.offsetHeight - margin));
    box.style.left = `${left}px`;
    box.style.top = `${top}px`;
}

function hideReadout(box) {
    box.hidden = true;
}

// The keyboard's cursor where the core has it, with its readout beside it, or on its
// left where there is no room; or neither.
function showCursor(page) {
    const cursor = page.picture.cursor();
    page.ui.cursorLine.hidden = cursor === null;
    if (cursor === null) {
        return;
    }
    page.ui.cursorLine.style.left = `${page.ui.pictureLeft + cursor.column}px`;
    const canvas = page.ui.canvas;
    const rect = canvas.getBoundingClientRect();
    const scale = pictureScale(canvas);
    const lineX = rect.left + (page.ui.border + cursor.column) * scale;
    const gap = (cursor.readoutX - cursor.column) * scale;
    const top = rect.top + (page.ui.border + cursor.readoutY) * scale;
    showReadout(page.readout, cursor.readout, lineX + gap, top);
    if (lineX + gap + page.readout.offsetWidth > window.innerWidth) {
        showReadout(page.readout, cursor.readout, lineX - gap - page.readout.offsetWidth, top);
    }
}

// The plot on show, as the test hooks and the picture's description read it.
function shownPlot(page) {
    const plot = page.picture.plot();
    return plot && {drawn: true, ...plot, description: page.picture.resultDescription(), ops: page.ops};
}

// Shows what the core holds after an event, and does what it asks of the page.
function follow(page, reaction) {
    // A dragged handle's value: the fields follow, which draws nothing by itself.
    for (const {field, text} of reaction.fieldTexts) {
        const box = page.ui.fields.get(field);
        if (box.value !== text) {
            box.value = text;
        }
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
    const hadCursor = !page.ui.cursorLine.hidden;
    showCursor(page);
    if (hadCursor && page.ui.cursorLine.hidden) {
        hideReadout(page.readout);
    }
    updateMenu(page);
    // While there are handles to drag, a finger on the picture drags rather than scrolls.
    const touchAction = page.picture.handlesShown() ? 'none' : '';
    if (page.ui.canvas.style.touchAction !== touchAction) {
        page.ui.canvas.style.touchAction = touchAction;
    }
    // Every plot answers the panel's question again, for its own values.
    showValuesAnswer(page);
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
    return runAction(page, reaction);
}

function readTexts(fields) {
    return [...fields.values()].map((field) => wellFormed(field.value));
}

function drawFromTexts(page, cause) {
    const reaction = page.picture.redraw(readTexts(page.ui.fields), cause);
    if (reaction.message) {
        page.last = {drawn: false, field: reaction.field, message: reaction.message};
    } else {
        say(page, '');
    }
    follow(page, reaction);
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

// An error's message without its full stop, to end a sentence of the core's.
function reasonOf(error) {
    const reason = error instanceof Error && error.message ? error.message : String(error);
    return reason.replace(/\.$/, '');
}

async function copyText(page, text) {
    try {
        if (!navigator.clipboard?.writeText) {
            throw new Error(page.design.reasons.noTextClipboard);
        }
        await navigator.clipboard.writeText(text);
    } catch (error) {
        say(page, page.core.valuesCopyFailure(wellFormed(reasonOf(error))));
    }
}

function saveValues(page, reaction) {
    try {
        download(new Blob([reaction.text], {type: reaction.mediaType}), reaction.fileName);
    } catch (error) {
        say(page, page.core.valuesSaveFailure(reaction.fileName, wellFormed(reasonOf(error))));
    }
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

async function savePicture(page, reaction, width = null) {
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
function buildSizePanel(texts) {
    const panel = document.createElement('form');
    panel.id = 'sizePanel';
    panel.setAttribute('role', 'dialog');
    panel.setAttribute('aria-labelledby', 'sizePanelTitle');
    panel.hidden = true;
    const title = document.createElement('h2');
    title.id = 'sizePanelTitle';
    title.textContent = texts.title;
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
    document.querySelector('main').append(panel);
    return {panel, entry, message, cancel, reaction: null, returnFocus: null};
}

function openSizePanel(page, reaction) {
    const sizes = page.sizes;
    if (sizes.panel.hidden) {
        sizes.returnFocus = document.activeElement;
    }
    sizes.reaction = reaction;
    sizes.message.textContent = '';
    sizes.panel.hidden = false;
    const chosen = sizes.panel.querySelector('input[name="saveSize"]:checked')
        ?? sizes.panel.querySelector('input[name="saveSize"]');
    chosen.checked = true;
    chosen.focus();
}

function closeSizePanel(page) {
    page.sizes.panel.hidden = true;
    page.sizes.reaction = null;
    (page.sizes.returnFocus ?? page.ui.canvas).focus();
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

function wireSizePanel(page) {
    const sizes = page.sizes;
    sizes.panel.addEventListener('submit', (event) => {
        event.preventDefault();
        saveAtChosenSize(page);
    });
    closedByEscapeAnd(sizes.panel, sizes.cancel, () => closeSizePanel(page));
}

// The browser may refuse the clipboard (no permission, no image support): the page says so.
async function copyPicture(page) {
    try {
        if (!navigator.clipboard?.write || typeof ClipboardItem === 'undefined') {
            throw new Error(page.design.reasons.noPictureClipboard);
        }
        await navigator.clipboard.write([new ClipboardItem({'image/png': pictureBlob(page.ui.canvas, page.design.reasons)})]);
    } catch (error) {
        say(page, page.core.copyFailure(wellFormed(reasonOf(error))));
    }
}

function runAction(page, reaction) {
    switch (reaction.action) {
    case 'openMenu':
        return openMenuAt(page, reaction.menuX, reaction.menuY);
    case 'copyPicture':
        return copyPicture(page);
    case 'savePicture':
        return reaction.askSize ? openSizePanel(page, reaction) : savePicture(page, reaction);
    case 'showValuesPanel':
        return openValuesPanel(page);
    case 'copyText':
        return copyText(page, reaction.text);
    case 'saveValues':
        return saveValues(page, reaction);
    case 'enterFullScreen':
        return enterFullScreen(page);
    case 'leaveFullScreen':
        return leaveFullScreen(page);
    default:
        return undefined;
    }
}

// The picture alone fills the page, drawn anew at that size; the browser's full screen
// is asked for too, where it is allowed. Without it, Escape still leaves.
function showPictureAlone(page, alone) {
    document.documentElement.classList.toggle('picture-alone', alone);
    page.ui.pictureSize = alone ? {width: window.innerWidth, height: window.innerHeight} : page.ui.designSize;
    page.ui.pictureLeft = alone ? 0 : page.ui.designLeft;
    // Alone, the picture has no sunken border around it.
    page.ui.border = alone ? 0 : page.design.pictureBorder;
    page.picture.resize(page.ui.pictureSize.width, page.ui.pictureSize.height);
    // The values on show, at the new size: what is typed waits for "Draw function".
    follow(page, page.picture.redrawAtNewSize());
}

function enterFullScreen(page) {
    showPictureAlone(page, true);
    page.ui.canvas.focus();
    document.documentElement.requestFullscreen?.().catch(() => {});
}

function leaveFullScreen(page) {
    showPictureAlone(page, false);
    page.ui.canvas.focus();
    if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
    }
}

function watchFullScreen(page) {
    document.addEventListener('fullscreenchange', () => {
        if (!document.fullscreenElement && document.documentElement.classList.contains('picture-alone')) {
            page.picture.leftFullScreen();
            showPictureAlone(page, false);
            updateMenu(page);
        }
    });
    window.addEventListener('resize', () => {
        if (document.documentElement.classList.contains('picture-alone')) {
            showPictureAlone(page, true);
        }
    });
}

// Printing gives the picture alone, as the vector drawing a saved SVG holds, across the
// paper's width.
function watchPrinting(page) {
    window.addEventListener('beforeprint', () => {
        const drawing = new DOMParser().parseFromString(page.picture.svg(), 'image/svg+xml').documentElement;
        const sheet = document.getElementById('printPicture');
        sheet.replaceChildren(document.importNode(drawing, true));
    });
    window.addEventListener('afterprint', () => document.getElementById('printPicture').replaceChildren());
}

function menuItems(menu) {
    return [...menu.querySelectorAll('[role^="menuitem"]')];
}

// Opens the menu at a point; closed, it gives the focus back to what opened it.
function openMenu(page, x, y, opener = page.ui.canvas) {
    const menu = page.menu;
    hideReadout(page.readout);
    page.menuOpener = opener;
    page.menuButton.setAttribute('aria-expanded', 'true');
    menu.hidden = false;
    placeMenu(menu, x, y);
    menuItems(menu)[0].focus();
}

// The open menu's top-left corner at a point, or as near as the window allows.
function placeMenu(menu, x, y) {
    const margin = 4;
    menu.style.left = `${Math.max(margin, Math.min(x, window.innerWidth - menu.offsetWidth - margin))}px`;
    menu.style.top = `${Math.max(margin, Math.min(y, window.innerHeight - menu.offsetHeight - margin))}px`;
}

function closeMenu(page, refocus) {
    if (page.menu.hidden) {
        return;
    }
    page.menu.hidden = true;
    page.menuButton.setAttribute('aria-expanded', 'false');
    if (refocus) {
        page.menuOpener.focus();
    }
}

// Opens the menu where the core says, a point of the picture in its CSS pixels.
function openMenuAt(page, x, y) {
    const place = picturePlace(page);
    openMenu(page, place.left + (x + page.ui.border) * place.scale, place.top + (y + page.ui.border) * place.scale);
}

function onMenuKey(page, event) {
    const items = menuItems(page.menu);
    const at = items.indexOf(document.activeElement);
    const moves = {ArrowDown: at + 1, ArrowUp: at - 1 + items.length, Home: 0, End: items.length - 1};
    if (event.key in moves) {
        items[moves[event.key] % items.length].focus();
    } else if (event.key === 'Escape' || event.key === 'Tab') {
        closeMenu(page, true);
    } else {
        return;
    }
    event.preventDefault();
}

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
function picturePoint(page, event, place = picturePlace(page)) {
    return {x: (event.clientX - place.left) / place.scale - page.ui.border,
            y: (event.clientY - place.top) / place.scale - page.ui.border};
}

function picturePlace(page) {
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
        const reaction = page.picture.pointerPress(at.x, at.y, readTexts(page.ui.fields));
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
    const at = picturePoint(page, event);
    const cursor = page.picture.grabsAt(at.x, at.y) ? 'ns-resize' : '';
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
function restoreReadout(page) {
    if (page.picture.cursor() !== null) {
        showCursor(page);
    } else {
        hideReadout(page.readout);
    }
}

function wirePicture(page) {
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

// A finger held still on the picture opens the menu where it is. A browser that opens
// its own menu on a long press sends a contextmenu event instead, perhaps as well: one
// menu opens, once.
function wireLongPress(page) {
    const canvas = page.ui.canvas;
    const {pressMilliseconds, pressReach} = page.design.menuButton;
    const release = (event) => {
        if (page.press?.id === event.pointerId) {
            clearTimeout(page.press.timer);
            page.press.held = false;
        }
    };
    canvas.addEventListener('pointerdown', (event) => {
        clearTimeout(page.press?.timer);
        page.press = null;
        if (event.pointerType === 'touch') {
            page.press = {id: event.pointerId, x: event.clientX, y: event.clientY, held: true, opened: false};
            page.press.timer = setTimeout(() => menuOfPress(page), pressMilliseconds);
        }
    });
    canvas.addEventListener('pointermove', (event) => {
        const press = page.press;
        const moved = press && Math.hypot(event.clientX - press.x, event.clientY - press.y);
        if (press?.id === event.pointerId && moved > pressReach) {
            release(event);
        }
    });
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', release);
    // The finger lifted from a press that opened the menu is no tap: a tap's mouse events
    // and click would take the focus from the menu, which closes it.
    canvas.addEventListener('touchend', (event) => {
        if (page.press?.opened) {
            event.preventDefault();
        }
    });
}

// Opens the menu for the finger held on the picture, unless it has done so; whether a
// press is the menu's.
function menuOfPress(page) {
    const press = page.press;
    if (!press || page.drag || !(press.held || press.opened)) {
        return false;
    }
    clearTimeout(press.timer);
    if (!press.opened) {
        press.opened = true;
        const at = picturePoint(page, {clientX: press.x, clientY: press.y});
        follow(page, page.picture.contextMenu(at.x, at.y, true));
    }
    return true;
}

// The button opens the menu below it, or above it where there is no room below, its right
// edge at the button's; a second click closes it.
function wireMenuButton(page) {
    const button = page.menuButton;
    const gap = 2;
    button.addEventListener('click', () => {
        if (!page.menu.hidden && page.menuOpener === button) {
            closeMenu(page, true);
            return;
        }
        const rect = button.getBoundingClientRect();
        const menu = page.menu;
        openMenu(page, rect.right, rect.bottom + gap, button);
        const room = rect.bottom + gap + menu.offsetHeight <= window.innerHeight;
        const top = room || rect.top < gap + menu.offsetHeight ? rect.bottom + gap : rect.top - gap - menu.offsetHeight;
        placeMenu(menu, rect.right - menu.offsetWidth, top);
    });
}

function wireMenu(page) {
    const menu = page.menu;
    menu.addEventListener('keydown', (event) => onMenuKey(page, event));
    menu.addEventListener('click', (event) => {
        const item = event.target.closest('[data-command]');
        if (item) {
            closeMenu(page, true);
            follow(page, page.picture.run(item.dataset.command));
        }
    });
    // The menu button closes the menu itself.
    menu.addEventListener('focusout', (event) => {
        if (!menu.contains(event.relatedTarget) && event.relatedTarget !== page.menuButton) {
            closeMenu(page, false);
        }
    });
    document.addEventListener('pointerdown', (event) => {
        if (!menu.contains(event.target) && event.target !== page.menuButton) {
            closeMenu(page, false);
        }
        if (event.target !== page.ui.canvas && page.picture.cursor() === null) {
            hideReadout(page.readout);
        }
    }, true);
}

// A narrow screen gets the whole window shrunk to its width.
function fitToScreen(root, body) {
    const style = getComputedStyle(body);
    const available = root.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const designed = parseFloat(getComputedStyle(root).getPropertyValue('--window-width'));
    root.style.setProperty('--fit', String(Math.min(1, available / designed)));
}

function createPage(core, design, font) {
    const host = document.getElementById('window');
    document.documentElement.style.setProperty('--window-width', `${design.width}px`);
    document.documentElement.style.setProperty('--window-height', `${design.height}px`);
    document.title = design.title;
    const picture = new core.PagePicture();
    const page = {
        core,
        picture,
        design,
        font,
        layout: design.opLayout,
        ui: buildWindow(design, host),
        values: buildValuesPanel(design.valuesPanel),
        sizes: buildSizePanel(design.saveSizes),
        dashPatterns: design.dashPatterns,
        message: document.getElementById('message'),
        description: document.getElementById('pictureDescription'),
        announcer: document.getElementById('announcer'),
        readout: document.getElementById('readout'),
        menu: document.getElementById('pictureMenu'),
        menuButton: buildMenuButton(design.menuButton),
        menuOpener: null,
        press: null,
        ops: null,
        drag: null, // the pointer dragging a handle, and the canvas's place at its press
        menuState: null,
        opsRatio: null,
        revision: -1,
        last: null,
    };
    buildMenu(page.menu, picture.menu());
    return page;
}

async function start() {
    const measuring = document.createElement('canvas').getContext('2d');
    const core = await createFunctionGraphsCore({measureText: (text) => measuring.measureText(text).width});
    const design = core.design();
    const page = createPage(core, design, canvasFont(measuring, design));
    const separators = numberSeparators(new Intl.NumberFormat());
    page.picture.setLocale(separators.decimal, separators.group);
    page.picture.setFont(page.font.families, page.font.size, page.font.ascent, page.font.lineHeight);
    page.picture.resize(page.ui.pictureSize.width, page.ui.pictureSize.height);
    // The first plot before anything else is wired: it is what the page is opened for.
    drawFromTexts(page, 'start');

    fitToScreen(document.documentElement, document.body);
    window.addEventListener('resize', () => {
        fitToScreen(document.documentElement, document.body);
        closeMenu(page, false);
        restoreReadout(page);
    });
    page.ui.button.addEventListener('click', () => drawFromTexts(page, 'click'));
    wirePicture(page);
    wireLongPress(page);
    wireMenu(page);
    wireMenuButton(page);
    wireValuesPanel(page);
    wireSizePanel(page);
    watchPixelRatio(() => repaint(page));
    watchFullScreen(page);
    watchPrinting(page);
    return page;
}

// The started page, for the test hooks below; they only read.
let current = null;
window.functionGraphs = {
    ready: start().then((page) => {
        current = page;
        document.documentElement.dataset.ready = '1';
        performance.mark('first-plot'); // start-up's end, for measuring it
    }),
    lastResult: () => current?.last ?? null,
    cursorSample: () => current?.picture.cursor()?.sample ?? null,
    picture: () => current?.picture ?? null,
    design: () => current?.design ?? null,
    core: () => current?.core ?? null,
};
window.functionGraphs.ready.catch((error) => {
    document.getElementById('message').textContent = `Function Graphs could not start: ${reasonOf(error)}.`;
    console.error(error);
});
