// Function Graphs in the browser. The core, compiled to WebAssembly, holds the picture and
// decides what every key, click and menu entry does; this script builds the window from
// the core's design, forwards the page's events to the core, paints its drawing list and
// shows what it answers.

// Start-up: the window built from the core's design and the first plot before anything
// else is wired. The first plot is drawn by a small first module; the whole core is loaded
// after it and takes over, with the views that only it serves (views.js), a script of
// their own.

import {watchPixelRatio, repaint} from './painting.js';
import {numberSeparators, showStart, shownPlot, drawFromTexts, reasonOf, showUnitLabels} from './follow.js';

// Where the canvas's own fonts are missing, the browser's usual sans faces.
const FALLBACK_FONT_FAMILIES = ['Arial', 'Helvetica', 'sans-serif'];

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
    box.setAttribute('aria-description', field.toolTip);
    box.addEventListener('blur', () => showStart(box));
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

// A narrow screen gets the whole window shrunk to its width.
function fitToScreen(root, body) {
    const style = getComputedStyle(body);
    const available = root.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const designed = parseFloat(getComputedStyle(root).getPropertyValue('--window-width'));
    root.style.setProperty('--fit', String(Math.min(1, available / designed)));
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

function createPage(core, picture, design, font) {
    const host = document.getElementById('window');
    document.documentElement.style.setProperty('--window-width', `${design.width}px`);
    document.documentElement.style.setProperty('--window-height', `${design.height}px`);
    document.title = design.title;
    const page = {
        core,
        picture,
        design,
        font,
        layout: design.opLayout,
        ui: buildWindow(design, host),
        // The views that only the whole core serves (views.js), and their panels, once it is in.
        views: null,
        values: null,
        sizes: null,
        csvPanel: null,
        copyBox: null,
        status: document.getElementById('status'),
        statusTimer: null,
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
        held: [], // events for the whole core that came before it
    };
    return page;
}

// The first module's plain functions, called as the whole core's are: texts go in through
// buffers it hands out, answers come back as JSON texts.
function firstModule(module) {
    const encoder = new TextEncoder();
    // The fields' texts are 0-4; a key's name or the separators 5 and 6.
    const give = (index, text) => {
        const bytes = encoder.encode(text);
        const at = module._fg_text(index, bytes.length);
        module.HEAPU8.set(bytes, at);
    };
    const read = (pointer) => JSON.parse(module.UTF8ToString(pointer));
    return {
        awaitsCore(key, shift, control, alt, meta, onPicture) {
            give(5, key);
            return Boolean(module._fg_awaits_core(shift, control, alt, meta, onPicture));
        },
        picture: {
            setLocale(decimal, group) {
                give(5, decimal);
                give(6, group);
                module._fg_set_locale();
            },
            setFont: (families, size, ascent, lineHeight) => module._fg_set_font(lineHeight),
            resize: (width, height) => module._fg_resize(width, height),
            redraw(texts, cause) {
                texts.forEach((text, k) => give(k, text));
                return read(module._fg_redraw(cause === 'click'));
            },
            unitLabel(field, text) {
                give(5, text);
                return module.UTF8ToString(module._fg_unit_label(field));
            },
            accepted: () => read(module._fg_accepted()),
            plot: () => read(module._fg_plot()),
            resultDescription: () => module.UTF8ToString(module._fg_result_description()),
            revision: () => module._fg_revision(),
            screenOps(ratio) {
                const at = module._fg_screen_ops(ratio) / Float64Array.BYTES_PER_ELEMENT;
                return module.HEAPF64.subarray(at, at + module._fg_screen_ops_size());
            },
            opTexts: () => read(module._fg_op_texts()),
        },
    };
}

// Until the whole core is in, the keys it answers to (as the first module says), the
// picture's menu and the menu button's clicks wait for it, in their order.
function holdForWholeCore(page) {
    const hold = (event) => {
        page.held.push(event);
        event.preventDefault();
        event.stopImmediatePropagation();
    };
    const holders = [
        [document, 'keydown', (event) => {
            if (typeof event.key === 'string'
                && page.core.awaitsCore(event.key, event.shiftKey, event.ctrlKey, event.altKey, event.metaKey,
                                        event.target === page.ui.canvas)) {
                hold(event);
            }
        }],
        [page.ui.canvas, 'contextmenu', hold],
        [page.menuButton, 'click', hold],
    ];
    for (const [target, type, listener] of holders) {
        target.addEventListener(type, listener, true);
    }
    return () => {
        for (const [target, type, listener] of holders) {
            target.removeEventListener(type, listener, true);
        }
    };
}

// The whole core takes over: it draws the texts the first module drew last, the same
// picture, and from then on the page is wired to it; what waited for it is given to it.
async function takeOver(page, measureText, release) {
    // Not before the first plot is on the screen: the end of the frame that paints it.
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    const {factory, compiled, views, offline} = await loadWholeCore();
    const core = await factory({measureText, compiledWasm: compiled});
    const picture = new core.PagePicture();
    picture.setLocale(page.separators.decimal, page.separators.group);
    picture.setFont(page.font.families, page.font.size, page.font.ascent, page.font.lineHeight);
    picture.resize(page.ui.pictureSize.width, page.ui.pictureSize.height);
    const drawn = page.picture.accepted();
    if (drawn) {
        picture.redraw(drawn, 'start');
    }
    page.core = core;
    page.picture = picture;
    page.revision = picture.revision();
    page.ops = page.ops && [];
    page.opsRatio = null;
    repaint(page);
    if (page.last?.drawn) {
        page.last = shownPlot(page);
    }
    views.takeUp(page, offline);
    release();
    for (const event of page.held.splice(0)) {
        event.target.dispatchEvent(new event.constructor(event.type, event));
    }
}

// The head's script (unpackcore.js or fetchcore.js) gives firstCoreModule and loadWholeCore,
// the first module's script createFunctionGraphsFirst.
async function start() {
    const measuring = document.createElement('canvas').getContext('2d');
    const measureText = (text) => measuring.measureText(text).width;
    // The window's design, as the whole core gives it, is in the page.
    const design = JSON.parse(document.getElementById('design').textContent);
    const first = firstModule(await createFunctionGraphsFirst({measureText, compiledWasm: firstCoreModule}));
    const page = createPage(first, first.picture, design, canvasFont(measuring, design));
    page.separators = numberSeparators(new Intl.NumberFormat());
    page.picture.setLocale(page.separators.decimal, page.separators.group);
    page.picture.setFont(page.font.families, page.font.size, page.font.ascent, page.font.lineHeight);
    page.picture.resize(page.ui.pictureSize.width, page.ui.pictureSize.height);
    // The first plot before anything else is wired: it is what the page is opened for.
    drawFromTexts(page, 'start');
    performance.mark('first-plot'); // start-up's end, for measuring it

    fitToScreen(document.documentElement, document.body);
    window.addEventListener('resize', () => fitToScreen(document.documentElement, document.body));
    page.ui.button.addEventListener('click', () => drawFromTexts(page, 'click'));
    for (const box of page.ui.fields.values()) {
        box.addEventListener('input', () => showUnitLabels(page));
    }
    watchPixelRatio(() => repaint(page));
    const release = holdForWholeCore(page);
    try {
        await takeOver(page, measureText, release);
    } catch (error) {
        // Without the whole core nothing will take what waits for it: the keys go back to
        // the browser and the first plot stays, with "Draw function" working.
        release();
        page.held.length = 0;
        throw error;
    }
    return page;
}

// The started page, for the test hooks below; they only read.
let current = null;

window.functionGraphs = {
    // The whole core in and the page wired to it.
    ready: start().then((page) => {
        current = page;
        document.documentElement.dataset.ready = '1';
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
