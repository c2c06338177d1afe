// Painting: the core's drawing list on the canvas at the screen's pixel ratio, the
// keyboard's cursor and the readouts over it, and the page's alert line.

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
export function drawingList(data, texts, layout) {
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
export function paint(page, ops, ratio, canvas = page.ui.canvas, size = page.ui.pictureSize) {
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
export function repaint(page) {
    if (page.ops) {
        const ratio = window.devicePixelRatio || 1;
        if (ratio !== page.opsRatio) {
            page.ops = drawingList(page.picture.screenOps(ratio), page.picture.opTexts(), page.layout);
            page.opsRatio = ratio;
        }
        paint(page, page.ops, ratio);
    }
}

export function watchPixelRatio(onChange) {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
        onChange();
        watchPixelRatio(onChange);
    }, {once: true});
}

export function say(page, text) {
    page.message.textContent = text;
}

export function pictureScale(canvas) {
    const width = canvas.offsetWidth;
    return width > 0 ? canvas.getBoundingClientRect().width / width : 1;
}

// A pointer's column in the picture's CSS pixels, whatever the window's scale.
export function columnAt(page, clientX) {
    const canvas = page.ui.canvas;
    return (clientX - canvas.getBoundingClientRect().left) / pictureScale(canvas) - page.ui.border;
}

export function showReadout(box, text, x, y) {
    box.textContent = text;
    box.hidden = false;
    const margin = 4;
    const left = Math.max(margin, Math.min(x, window.innerWidth - box.offsetWidth - margin));
    const top = Math.max(margin, Math.min(y, window.innerHeight - box.offsetHeight - margin));
    box.style.left = `${left}px`;
    box.style.top = `${top}px`;
}

export function hideReadout(box) {
    box.hidden = true;
}

// The keyboard's cursor where the core has it, with its readout beside it, or on its
// left where there is no room; or neither.
export function showCursor(page) {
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
