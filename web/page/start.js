// Function Graphs in the browser. The core, compiled to WebAssembly, holds the picture and
// decides what every key, click and menu entry does; this script builds the window from
// the core's design, forwards the page's events to the core, paints its drawing list and
// shows what it answers.

// Start-up: the window built from the core's design, the core's answers followed, full
// screen and printing, and the first plot before anything else is wired.

// Where the canvas's own fonts are missing, the browser's usual sans faces.
const FALLBACK_FONT_FAMILIES = ['Arial', 'Helvetica', 'sans-serif'];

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
    box.setAttribute('aria-description', field.toolTip);
    box.addEventListener('blur', () => showStart(box));
    return box;
}

// A field not being edited shows the start of its text, where a number's sign and first
// digits are.
function showStart(box) {
    if (document.activeElement !== box) {
        box.setSelectionRange(0, 0);
        box.scrollLeft = 0;
    }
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
        return copyText(page, reaction);
    case 'saveValues':
        return saveValues(page, reaction);
    case 'enterFullScreen':
        return enterFullScreen(page);
    case 'leaveFullScreen':
        return leaveFullScreen(page);
    case 'showMemberView':
        return showMemberView(page);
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
        csvPanel: buildCsvPanel(design.csvChoice),
        copyBox: buildCopyBox(design.csvChoice),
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
    closedByEscapeAnd(page.csvPanel.panel, page.csvPanel.close, () => closeDialog(page.csvPanel, page.ui.canvas));
    watchPixelRatio(() => repaint(page));
    watchFullScreen(page);
    watchPrinting(page);
    routeAddress(page);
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
