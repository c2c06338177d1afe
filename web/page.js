// Function Graphs in the browser. The core, compiled to WebAssembly, reads the texts and
// makes the drawing list; this script builds the window from the core's design, paints
// the list as the desktop does, and adds the readout, the picture's menu and the keys.

const CANVAS_FONT_FAMILIES = 'Liberation Sans, DejaVu Sans, Arial, Helvetica, sans-serif';
const CANVAS_FONT_SIZE = 11; // the desktop's 8.25 pt at 96 dpi
const FIELD_ORDER = ['Def_iTxt', 'Rot_iTxt', 'Def_jTxt', 'Rot_jTxt', 'spanTxt'];
const PICTURE_BORDER = 2;
const OP_FILL = 0;
const OP_DOT = 1;
const OP_LINE = 2;
const OP_TEXT = 3;
const OP_POLYLINE = 4;
// Far outside any canvas: what the desktop clamps coordinates to before snapping.
const PIXEL_LIMIT = 1e7;
const LONG_STEP = 10;
const CURSOR_READOUT_OFFSET = 8;
const POINTER_READOUT_OFFSET = {x: 12, y: 18};
// The core takes its texts on the WebAssembly stack (5 MiB), four bytes a character at
// most: five texts of this length fit with room to spare. Longer ones are refused here.
const MAX_TEXT_LENGTH = 200000;
const SAVE_NAMES = {png: 'deflected-shape.png', svg: 'deflected-shape.svg'};
// A download's address stays valid this long, which any browser needs to start it.
const DOWNLOAD_URL_LIFETIME_MS = 60000;

function bindCore(core) {
    const text = 'string';
    return {
        setLocale: core.cwrap('fg_set_locale', null, [text, text]),
        setFont: core.cwrap('fg_set_font', null, [text, 'number', 'number', 'number']),
        design: core.cwrap('fg_design', text, []),
        redraw: core.cwrap('fg_redraw', text, [text, text, text, text, text, 'number', 'number']),
        setShapeFunctions: core.cwrap('fg_set_shape_functions', text, ['number']),
        readout: core.cwrap('fg_readout', text, ['number']),
        readoutAtSample: core.cwrap('fg_readout_at_sample', text, ['number']),
        sentenceAtSample: core.cwrap('fg_readout_sentence_at_sample', text, ['number']),
        columnOfSample: core.cwrap('fg_column_of_sample', 'number', ['number']),
        svg: core.cwrap('fg_svg', text, []),
        saveFailure: core.cwrap('fg_save_failure', text, [text, text]),
        opsData: core.cwrap('fg_ops_data', 'number', []),
        opsSize: core.cwrap('fg_ops_size', 'number', []),
    };
}

// Each operation of the drawing list as the core lays it out in its memory: kind, colour,
// width, dash, from, to, the number of points; then the points.
const OP_FIELDS = 9;

// The drawing list of the core's last answer that drew, read in place from the core's
// memory; its texts came with the answer.
function drawingList(core, calls, texts) {
    const data = new Float64Array(core.HEAPF64.buffer, calls.opsData(), calls.opsSize());
    const ops = [];
    let text = 0;
    for (let at = 0; at < data.length;) {
        const op = {kind: data[at], color: data[at + 1], width: data[at + 2], dash: data[at + 3],
                    x1: data[at + 4], y1: data[at + 5], x2: data[at + 6], y2: data[at + 7]};
        const points = 2 * data[at + 8];
        at += OP_FIELDS;
        if (op.kind === OP_TEXT) {
            op.text = texts[text++];
        }
        if (op.kind === OP_POLYLINE) {
            op.points = Array.from(data.subarray(at, at + points));
        }
        at += points;
        ops.push(op);
    }
    return ops;
}

// An answer of the core's: the plot with its drawing list, or the refusal.
function coreAnswer(page, json) {
    const result = JSON.parse(json);
    if (result.drawn) {
        result.ops = drawingList(page.core, page.calls, result.texts);
    }
    return result;
}

// The separators of the browser's language, as the desktop takes them from its locale.
function numberSeparators(format) {
    const parts = format.formatToParts(12345.6);
    const part = (type) => parts.find((p) => p.type === type)?.value ?? '';
    return {decimal: part('decimal') || '.', group: part('group')};
}

// Whole pixels, as the desktop's font metrics give them, so that text sits on the grid.
function canvasFont(context) {
    const css = `${CANVAS_FONT_SIZE}px ${CANVAS_FONT_FAMILIES}`;
    context.font = css;
    const metrics = context.measureText('Max Def 0123456789');
    const ascent = Math.ceil(metrics.fontBoundingBoxAscent ?? CANVAS_FONT_SIZE * 0.9);
    const descent = Math.ceil(metrics.fontBoundingBoxDescent ?? CANVAS_FONT_SIZE * 0.25);
    return {css, families: CANVAS_FONT_FAMILIES, size: CANVAS_FONT_SIZE, ascent, lineHeight: ascent + descent};
}

function place(element, rect) {
    element.classList.add('placed');
    element.style.left = `${rect.left}px`;
    element.style.top = `${rect.top}px`;
    element.style.width = `${rect.width}px`;
    element.style.height = `${rect.height}px`;
}

function makeCanvas(texts) {
    const canvas = document.createElement('canvas');
    canvas.tabIndex = 0;
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', texts.canvasName);
    canvas.setAttribute('aria-describedby', 'pictureDescription');
    canvas.setAttribute('aria-keyshortcuts', 'Shift+F10 ArrowLeft ArrowRight Home End M Escape');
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

function makeControl(control, field, texts) {
    switch (control.kind) {
    case 'canvas':
        return makeCanvas(texts);
    case 'frame':
        return makeFrame(control);
    case 'textbox':
        return makeTextBox(field);
    case 'button': {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = control.caption;
        button.title = texts.buttonToolTip;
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
        const element = makeControl(control, fields.get(control.name), design.texts);
        element.id = control.name;
        const rect = control === canvasControl ? rule.canvas : control === panelControl ? rule.panel : control;
        place(element, rect);
        (elements.get(control.container) ?? host).append(element);
        elements.set(control.name, element);
    }
    const inner = {
        left: rule.canvas.left + PICTURE_BORDER,
        top: rule.canvas.top + PICTURE_BORDER,
        width: rule.canvas.width - 2 * PICTURE_BORDER,
        height: rule.canvas.height - 2 * PICTURE_BORDER,
    };
    const cursorLine = document.createElement('div');
    cursorLine.id = 'cursorLine';
    place(cursorLine, {...inner, width: 1});
    cursorLine.hidden = true;
    elements.get(canvasControl.name).after(cursorLine);
    return {
        canvas: elements.get(canvasControl.name),
        button: elements.get('Command1'),
        fields: new Map(FIELD_ORDER.map((name) => [name, elements.get(name)])),
        cursorLine,
        pictureSize: {width: inner.width, height: inner.height},
        pictureLeft: inner.left,
    };
}

function cssColor(rgb) {
    return `#${rgb.toString(16).padStart(6, '0')}`;
}

// The pixel a coordinate falls in, as the desktop snaps it.
function pixel(value) {
    if (!(value > -PIXEL_LIMIT)) {
        return -PIXEL_LIMIT;
    }
    return Math.floor(Math.min(value, PIXEL_LIMIT));
}

// Odd widths run through pixel centres, even widths along pixel edges.
function strokeOffset(width) {
    return width % 2 === 1 ? 0.5 : 0;
}

function penWidth(op) {
    return Math.max(1, op.width);
}

// `dashes`: stroke and gap lengths at a width of one pixel, by the ops' dash number.
function setPen(context, op, dashes) {
    const width = penWidth(op);
    context.lineWidth = width;
    context.strokeStyle = cssColor(op.color);
    context.setLineDash(dashes[op.dash].map((length) => length * width));
    context.lineCap = op.dash === 0 ? 'square' : 'butt';
}

function fillSquare(context, x, y, width, color) {
    const half = Math.trunc((width - 1) / 2);
    context.fillStyle = cssColor(color);
    context.fillRect(x - half, y - half, width, width);
}

function snappedEnds(op) {
    return [pixel(op.x1), pixel(op.y1), pixel(op.x2), pixel(op.y2)];
}

function isPoint(ends) {
    return ends[0] === ends[2] && ends[1] === ends[3];
}

function samePen(a, b) {
    return a.color === b.color && a.width === b.width && a.dash === b.dash;
}

function paintPolyline(context, op, dashes) {
    const offset = strokeOffset(penWidth(op));
    setPen(context, op, dashes);
    context.beginPath();
    for (let k = 0; k + 1 < op.points.length; k += 2) {
        const x = pixel(op.points[k]) + offset;
        const y = pixel(op.points[k + 1]) + offset;
        if (k === 0) {
            context.moveTo(x, y);
        } else {
            context.lineTo(x, y);
        }
    }
    context.stroke();
}

function paintOp(context, op, font, dashes) {
    switch (op.kind) {
    case OP_FILL:
        // The whole bitmap, to the last device pixel whatever the ratio.
        context.save();
        context.setTransform(1, 0, 0, 1, 0, 0);
        context.fillStyle = cssColor(op.color);
        context.fillRect(0, 0, context.canvas.width, context.canvas.height);
        context.restore();
        break;
    case OP_DOT:
        fillSquare(context, pixel(op.x1), pixel(op.y1), penWidth(op), op.color);
        break;
    case OP_TEXT:
        context.fillStyle = cssColor(op.color);
        context.fillText(op.text, pixel(op.x1), pixel(op.y1) + font.ascent);
        break;
    case OP_POLYLINE:
        paintPolyline(context, op, dashes);
        break;
    default:
        break;
    }
}

// Replays the drawing list at the screen's pixel density. A run of lines with one pen
// (the curve is hundreds of them) is stroked as one path of separate segments: each
// keeps its own square ends, as when drawn alone, at a fraction of the cost.
function paint(canvas, ops, size, font, ratio, dashes) {
    const width = Math.max(1, Math.round(size.width * ratio));
    const height = Math.max(1, Math.round(size.height * ratio));
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
    }
    const context = canvas.getContext('2d');
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.font = font.css;
    context.textBaseline = 'alphabetic';
    context.lineJoin = 'miter';
    let pen = null; // the pen of the run of lines being gathered into the path
    for (const op of ops) {
        const ends = op.kind === OP_LINE ? snappedEnds(op) : null;
        if (ends && !isPoint(ends)) {
            if (pen === null || !samePen(pen, op)) {
                if (pen !== null) {
                    context.stroke();
                }
                pen = op;
                setPen(context, op, dashes);
                context.beginPath();
            }
            const offset = strokeOffset(penWidth(op));
            context.moveTo(ends[0] + offset, ends[1] + offset);
            context.lineTo(ends[2] + offset, ends[3] + offset);
            continue;
        }
        if (pen !== null) {
            context.stroke();
            pen = null;
        }
        if (ends) {
            // A line from a pixel to itself is that pixel, as wide as the pen.
            fillSquare(context, ends[0], ends[1], penWidth(op), op.color);
        } else {
            paintOp(context, op, font, dashes);
        }
    }
    if (pen !== null) {
        context.stroke();
    }
}

function repaint(page) {
    if (page.shown) {
        paint(page.ui.canvas, page.shown.ops, page.ui.pictureSize, page.font, window.devicePixelRatio || 1,
              page.dashPatterns);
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

function announce(page, text) {
    page.announcer.textContent = text;
}

function pictureScale(canvas) {
    const width = canvas.offsetWidth;
    return width > 0 ? canvas.getBoundingClientRect().width / width : 1;
}

// A pointer's column in the picture's CSS pixels, whatever the window's scale.
function columnAt(canvas, clientX) {
    return (clientX - canvas.getBoundingClientRect().left) / pictureScale(canvas) - PICTURE_BORDER;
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

// The readout beside the keyboard cursor, or on its left where there is no room.
function showCursorReadout(page) {
    const canvas = page.ui.canvas;
    const rect = canvas.getBoundingClientRect();
    const scale = pictureScale(canvas);
    const column = page.calls.columnOfSample(page.cursor);
    const lineX = rect.left + (PICTURE_BORDER + column) * scale;
    const top = rect.top + (PICTURE_BORDER + CURSOR_READOUT_OFFSET) * scale;
    showReadout(page.readout, page.calls.readoutAtSample(page.cursor), lineX + CURSOR_READOUT_OFFSET, top);
    if (lineX + CURSOR_READOUT_OFFSET + page.readout.offsetWidth > window.innerWidth) {
        showReadout(page.readout, page.readout.textContent,
                    lineX - CURSOR_READOUT_OFFSET - page.readout.offsetWidth, top);
    }
}

function moveCursor(page, sample) {
    if (!page.shown) {
        return;
    }
    page.cursor = Math.max(0, Math.min(sample, page.shown.lastSample));
    const line = page.ui.cursorLine;
    line.style.left = `${page.ui.pictureLeft + page.calls.columnOfSample(page.cursor)}px`;
    line.hidden = false;
    showCursorReadout(page);
    announce(page, page.calls.sentenceAtSample(page.cursor));
}

// Escape says what the picture shows again; leaving the canvas says nothing, so as not
// to talk over what the focus reaches next.
function hideCursor(page, announced) {
    if (page.cursor === null) {
        return;
    }
    page.cursor = null;
    page.ui.cursorLine.hidden = true;
    hideReadout(page.readout);
    if (announced && page.shown) {
        announce(page, page.shown.description);
    }
}

// Which way the samples run on screen, from the columns the core puts them in, so that
// Right always moves the cursor rightwards: -1 where the beam runs right to left.
function screenDirection(calls, plot) {
    return calls.columnOfSample(plot.lastSample) < calls.columnOfSample(0) ? -1 : 1;
}

function show(page, plot, announced) {
    page.shown = plot;
    page.direction = screenDirection(page.calls, plot);
    repaint(page);
    page.description.textContent = plot.description;
    if (page.cursor !== null) {
        moveCursor(page, page.cursor);
    } else if (announced) {
        announce(page, plot.description);
    }
}

function readTexts(fields) {
    return FIELD_ORDER.map((name) => fields.get(name).value);
}

// A refusal in the core's form for the first text too long to hand to the core.
function overlongText(fields, texts) {
    const at = texts.findIndex((text) => text.length > MAX_TEXT_LENGTH);
    if (at < 0) {
        return null;
    }
    const field = fields.get(FIELD_ORDER[at]);
    return {
        drawn: false,
        field: field.id,
        message: `${field.getAttribute('aria-label')}: the text is ${texts[at].length} characters long; `
                 + `this page reads at most ${MAX_TEXT_LENGTH}.`,
    };
}

function drawFromTexts(page, announced) {
    const size = page.ui.pictureSize;
    const texts = readTexts(page.ui.fields);
    const result = overlongText(page.ui.fields, texts)
                   ?? coreAnswer(page, page.calls.redraw(...texts, size.width, size.height));
    page.last = result;
    if (result.drawn) {
        say(page, '');
        show(page, result, announced);
        return;
    }
    say(page, result.message);
    const field = page.ui.fields.get(result.field);
    if (field) {
        field.focus();
        field.select();
    }
}

function setShapeFunctions(page, on) {
    page.shapeFunctions = on;
    page.menu.querySelector('[data-command="terms"]').setAttribute('aria-checked', String(on));
    const result = coreAnswer(page, page.calls.setShapeFunctions(on ? 1 : 0));
    page.last = result;
    if (result.drawn) {
        show(page, result, true);
    }
}

function pictureBlob(canvas) {
    return new Promise((resolve, reject) => {
        canvas.toBlob((blob) => blob ? resolve(blob) : reject(new Error('the browser could not encode the picture')),
                      'image/png');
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

// An error's message without its full stop, to end a sentence of the page's.
function reasonOf(error) {
    const reason = error instanceof Error && error.message ? error.message : String(error);
    return reason.replace(/\.$/, '');
}

async function savePng(page) {
    try {
        download(await pictureBlob(page.ui.canvas), SAVE_NAMES.png);
    } catch (error) {
        say(page, page.calls.saveFailure(SAVE_NAMES.png, reasonOf(error)));
    }
}

function saveSvg(page) {
    try {
        download(new Blob([page.calls.svg()], {type: 'image/svg+xml'}), SAVE_NAMES.svg);
    } catch (error) {
        say(page, page.calls.saveFailure(SAVE_NAMES.svg, reasonOf(error)));
    }
}

// The browser may refuse the clipboard (no permission, no image support): the page says so.
async function copyPicture(page) {
    try {
        if (!navigator.clipboard?.write || typeof ClipboardItem === 'undefined') {
            throw new Error('this browser cannot put pictures on the clipboard');
        }
        await navigator.clipboard.write([new ClipboardItem({'image/png': pictureBlob(page.ui.canvas)})]);
    } catch (error) {
        say(page, `Could not copy the picture: ${reasonOf(error)}.`);
    }
}

function runCommand(page, command) {
    switch (command) {
    case 'copy':
        return copyPicture(page);
    case 'png':
        return savePng(page);
    case 'svg':
        return saveSvg(page);
    case 'terms':
        return setShapeFunctions(page, !page.shapeFunctions);
    default:
        return undefined;
    }
}

function menuItems(menu) {
    return [...menu.querySelectorAll('[role^="menuitem"]')];
}

function openMenu(page, x, y) {
    const menu = page.menu;
    hideReadout(page.readout);
    menu.hidden = false;
    const margin = 4;
    menu.style.left = `${Math.max(margin, Math.min(x, window.innerWidth - menu.offsetWidth - margin))}px`;
    menu.style.top = `${Math.max(margin, Math.min(y, window.innerHeight - menu.offsetHeight - margin))}px`;
    menuItems(menu)[0].focus();
}

function closeMenu(page, refocus) {
    if (page.menu.hidden) {
        return;
    }
    page.menu.hidden = true;
    if (refocus) {
        page.ui.canvas.focus();
    }
}

function openMenuOnPicture(page) {
    const rect = page.ui.canvas.getBoundingClientRect();
    openMenu(page, rect.left + rect.width / 2, rect.top + rect.height / 2);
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

// Where a key sends the keyboard cursor: a sample, 'hide', or null when the key is not the walk's.
function walkTarget(key, cursor, step, direction, plot) {
    const start = plot.marked.length > 0 ? plot.marked[0] : 0;
    switch (key) {
    case 'ArrowRight':
        return cursor === null ? start : cursor + direction * step;
    case 'ArrowLeft':
        return cursor === null ? start : cursor - direction * step;
    case 'Home':
        return 0;
    case 'End':
        return plot.lastSample;
    case 'm':
    case 'M':
        return plot.marked.length > 0 ? plot.marked[0] : null;
    case 'Escape':
        return cursor === null ? null : 'hide';
    default:
        return null;
    }
}

function onPictureKey(page, event) {
    if (event.key === 'F10' && event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey) {
        event.preventDefault();
        openMenuOnPicture(page);
        return;
    }
    if (event.key.toLowerCase() === 'c' && (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey) {
        event.preventDefault();
        copyPicture(page);
        return;
    }
    if (event.ctrlKey || event.altKey || event.metaKey || !page.shown) {
        return;
    }
    const target = walkTarget(event.key, page.cursor, event.shiftKey ? LONG_STEP : 1, page.direction, page.shown);
    if (target === null) {
        return;
    }
    event.preventDefault();
    if (target === 'hide') {
        hideCursor(page, true);
    } else {
        moveCursor(page, target);
    }
}

function onPicturePointer(page, event) {
    const text = page.shown ? page.calls.readout(columnAt(page.ui.canvas, event.clientX)) : '';
    if (text) {
        showReadout(page.readout, text, event.clientX + POINTER_READOUT_OFFSET.x, event.clientY + POINTER_READOUT_OFFSET.y);
    } else {
        hideReadout(page.readout);
    }
}

// The keyboard cursor's readout where the cursor is shown, else none.
function restoreReadout(page) {
    if (page.cursor !== null) {
        showCursorReadout(page);
    } else {
        hideReadout(page.readout);
    }
}

function wirePicture(page) {
    const canvas = page.ui.canvas;
    canvas.addEventListener('keydown', (event) => onPictureKey(page, event));
    canvas.addEventListener('blur', () => hideCursor(page, false));
    canvas.addEventListener('pointermove', (event) => onPicturePointer(page, event));
    canvas.addEventListener('pointerdown', (event) => onPicturePointer(page, event));
    canvas.addEventListener('pointerleave', (event) => {
        // A finger lifts as it leaves: its readout stays until the next touch elsewhere.
        if (event.pointerType !== 'touch') {
            restoreReadout(page);
        }
    });
    canvas.addEventListener('contextmenu', (event) => {
        event.preventDefault();
        // A mouse opens the menu at the pointer; the Menu key in the picture's middle.
        if (event.button === 2) {
            openMenu(page, event.clientX + 1, event.clientY + 1);
        } else {
            openMenuOnPicture(page);
        }
    });
}

function wireMenu(page) {
    const menu = page.menu;
    menu.addEventListener('keydown', (event) => onMenuKey(page, event));
    menu.addEventListener('click', (event) => {
        const item = event.target.closest('[data-command]');
        if (item) {
            closeMenu(page, true);
            runCommand(page, item.dataset.command);
        }
    });
    menu.addEventListener('focusout', (event) => {
        if (!menu.contains(event.relatedTarget)) {
            closeMenu(page, false);
        }
    });
    document.addEventListener('pointerdown', (event) => {
        if (!menu.contains(event.target)) {
            closeMenu(page, false);
        }
        if (event.target !== page.ui.canvas && page.cursor === null) {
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

function createPage(core, font) {
    const calls = bindCore(core);
    const design = JSON.parse(calls.design());
    const host = document.getElementById('window');
    document.documentElement.style.setProperty('--window-width', `${design.width}px`);
    document.documentElement.style.setProperty('--window-height', `${design.height}px`);
    document.title = design.title;
    return {
        core,
        calls,
        font,
        ui: buildWindow(design, host),
        dashPatterns: design.dashPatterns,
        message: document.getElementById('message'),
        description: document.getElementById('pictureDescription'),
        announcer: document.getElementById('announcer'),
        readout: document.getElementById('readout'),
        menu: document.getElementById('pictureMenu'),
        shown: null,
        last: null,
        cursor: null,
        direction: 1,
        shapeFunctions: false,
    };
}

async function start() {
    const measuring = document.createElement('canvas').getContext('2d');
    // The core compiles while the font is measured.
    const loading = createFunctionGraphsCore({measureText: (text) => measuring.measureText(text).width});
    const font = canvasFont(measuring);
    const page = createPage(await loading, font);
    const separators = numberSeparators(new Intl.NumberFormat());
    page.calls.setLocale(separators.decimal, separators.group);
    page.calls.setFont(font.families, font.size, font.ascent, font.lineHeight);

    fitToScreen(document.documentElement, document.body);
    window.addEventListener('resize', () => {
        fitToScreen(document.documentElement, document.body);
        closeMenu(page, false);
        restoreReadout(page);
    });
    page.ui.button.addEventListener('click', () => drawFromTexts(page, true));
    wirePicture(page);
    wireMenu(page);
    watchPixelRatio(() => repaint(page));

    drawFromTexts(page, false);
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
    cursorSample: () => current?.cursor ?? null,
    core: () => current?.core ?? null,
};
window.functionGraphs.ready.catch((error) => {
    document.getElementById('message').textContent = `Function Graphs could not start: ${reasonOf(error)}.`;
    console.error(error);
});
