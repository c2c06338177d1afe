// The member view: a section of its own in place of the window, shown for the address
// #member and by "Whole member…", built from the core's texts the first time it is shown.
// Its picture is painted and its menu, panels and saves run as the element's do; a long
// table is read in steps, the page answering in between.

import {paint, repaint, say, columnAt, showReadout, hideReadout, watchPixelRatio, showCursor} from './painting.js';
import {numberSeparators, showStart, drawFromTexts} from './follow.js';
import {buildMenu, updateMenu, closeMenu, menuOfPress, wireLongPress, wireMenu} from './menu.js';
import {showValuesAnswer} from './panels.js';
import {picturePoint, POINTER_READOUT_OFFSET} from './pointer.js';
import {leaveFullScreen} from './figure.js';
import {runAction} from './views.js';

function isMemberShown() {
    return document.documentElement.classList.contains('member-view');
}

function makeElement(tag, id, parent) {
    const element = document.createElement(tag);
    if (id) {
        element.id = id;
    }
    parent.append(element);
    return element;
}

// The section's controls in tab order: the table, "Draw member", the picture; the result
// line under it.
function buildMemberSection(texts, size, border) {
    const section = document.getElementById(texts.sectionId);
    section.setAttribute('aria-labelledby', `${texts.sectionId}Title`);
    makeElement('h2', `${texts.sectionId}Title`, section).textContent = texts.title;
    const hint = makeElement('p', `${texts.tableId}Hint`, section);
    hint.textContent = texts.tableHint;
    const table = makeElement('textarea', texts.tableId, section);
    table.value = texts.startTable;
    table.spellcheck = false;
    table.autocomplete = 'off';
    table.wrap = 'off';
    table.setAttribute('aria-label', texts.tableName);
    table.setAttribute('aria-describedby', hint.id);
    const button = makeElement('button', texts.drawId, section);
    button.type = 'button';
    button.textContent = texts.drawCaption;
    const progress = makeElement('progress', null, section);
    progress.max = 1;
    progress.hidden = true;
    progress.setAttribute('aria-label', texts.progressText);
    progress.dataset.reading = texts.progressText;
    const canvas = makeElement('canvas', texts.pictureId, section);
    canvas.tabIndex = 0;
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', texts.title);
    canvas.style.borderWidth = `${border}px`;
    canvas.style.width = `${size.width}px`;
    canvas.style.height = `${size.height}px`;
    const description = makeElement('div', `${texts.pictureId}Description`, section);
    description.className = 'visually-hidden';
    canvas.setAttribute('aria-describedby', description.id);
    const result = makeElement('p', texts.resultId, section);
    result.setAttribute('role', 'status');
    const message = makeElement('p', null, section);
    message.setAttribute('role', 'alert');
    // The keyboard's cursor, over the picture: placed as the core has it.
    const cursorLine = makeElement('div', null, section);
    cursorLine.className = 'memberCursor';
    cursorLine.hidden = true;
    const menu = makeElement('div', 'memberMenu', document.body);
    menu.setAttribute('role', 'menu');
    menu.setAttribute('aria-label', texts.title);
    menu.hidden = true;
    return {section, table, button, progress, canvas, description, result, message, menu, cursorLine};
}

// The member's picture the size of the element's, with the same border; its core view
// set up as the element's.
function createMemberView(page, texts) {
    const border = page.design.pictureBorder;
    const size = {...page.ui.designSize};
    const parts = buildMemberSection(texts, size, border);
    const picture = new page.core.PageMember();
    const separators = numberSeparators(new Intl.NumberFormat());
    picture.setLocale(separators.decimal, separators.group);
    picture.setFont(page.font.families, page.font.size, page.font.ascent, page.font.lineHeight);
    picture.resize(size.width, size.height);
    const view = {
        ...parts,
        core: page.core,
        design: page.design,
        font: page.font,
        layout: page.layout,
        dashPatterns: page.dashPatterns,
        picture,
        ui: {
            canvas: parts.canvas, pictureSize: size, border, cursorLine: parts.cursorLine,
            get pictureLeft() {
                return parts.canvas.offsetLeft + border;
            },
        },
        values: page.values,
        sizes: page.sizes,
        csvPanel: page.csvPanel,
        copyBox: page.copyBox,
        status: page.status,
        statusTimer: null,
        announcer: page.announcer,
        readout: page.readout,
        menuButton: null,
        menuOpener: null,
        menuState: null,
        press: null,
        drag: null,
        ops: null,
        opsRatio: null,
        revision: -1,
        element: page,
        follow: followMember,
        writeInSteps: null,
    };
    view.writeInSteps = (start, done) => writeInSteps(view, start, done);
    buildMenu(view.menu, picture.menu());
    paint(view, [], window.devicePixelRatio || 1);
    followMember(view, picture.redrawAtNewSize());
    wireMemberView(view);
    return view;
}

// Shows what the member's core holds after an event, and does what it asks of the page.
function followMember(view, reaction) {
    const revision = view.picture.revision();
    if (revision !== view.revision) {
        view.revision = revision;
        view.ops = [];
        view.opsRatio = null;
        repaint(view);
        view.description.textContent = view.picture.description();
    }
    showMemberCursor(view);
    view.result.textContent = view.picture.result();
    view.result.classList.toggle('refused', view.picture.refused());
    updateMenu(view);
    if (view.values.view === view) {
        showValuesAnswer(view);
    }
    if (reaction.announcement) {
        view.announcer.textContent = reaction.announcement;
    }
    // A refusal of the table is its result line; one of the view's options is said apart.
    if (reaction.message && reaction.message !== view.picture.result()) {
        say(view, reaction.message);
    }
    if (reaction.line) {
        selectLine(view.table, reaction.line);
    }
    if (reaction.action === 'openElement') {
        return openElement(view, reaction.elementTexts);
    }
    if (reaction.action === 'copyValues') {
        return writeInSteps(view, () => view.picture.startValues(-1), (parts, status) =>
            runAction(view, {action: 'copyText', text: parts.join(''), status}));
    }
    return runAction(view, reaction);
}

// What the core writes in steps (the values, the picture's SVG) is taken a step a task,
// the page's events running between them, with the progress shown once the core says;
// `done` gets the parts. Where the core finds no room to start, the result line says so.
function writeInSteps(view, start, done) {
    if (view.picture.exporting() || view.picture.reading()) {
        return;
    }
    if (!start()) {
        followMember(view, view.picture.outOfMemory());
        return;
    }
    const parts = [];
    const started = performance.now();
    view.button.disabled = true;
    const step = () => {
        const finished = view.picture.exportStep();
        parts.push(view.picture.takeExported());
        if (!finished) {
            if (view.picture.showsExportProgress((performance.now() - started) / 1000)) {
                view.progress.hidden = false;
                view.progress.setAttribute('aria-label', view.picture.exportProgressText());
                view.progress.value = view.picture.exportProgress();
            }
            nextTask(step);
            return;
        }
        const status = view.picture.finishExport();
        view.progress.hidden = true;
        view.progress.setAttribute('aria-label', view.progress.dataset.reading);
        view.button.disabled = false;
        done(parts, status);
    };
    step();
}

// The keyboard's cursor down the picture with its readout, as on the element's picture.
function showMemberCursor(view) {
    const line = view.ui.cursorLine;
    const shown = !line.hidden;
    line.style.top = `${view.canvas.offsetTop + view.ui.border}px`;
    line.style.height = `${view.ui.pictureSize.height}px`;
    showCursor(view);
    if (shown && line.hidden) {
        hideReadout(view.readout);
    }
}

// A line of the table (from 1) selected, as typed, where a refusal points.
function selectLine(table, line) {
    const text = table.value;
    let start = 0;
    for (let k = 1; k < line; ++k) {
        const end = text.indexOf('\n', start);
        if (end < 0) {
            break;
        }
        start = end + 1;
    }
    const end = text.indexOf('\n', start);
    table.focus();
    table.setSelectionRange(start, end < 0 ? text.length : end);
}

// "Draw member": the table crosses to the core once, as UTF-8 written into its memory,
// and is read in steps, the page's events running between them, with the progress shown
// once the core says; the button waits while a table is read.
function drawMember(view) {
    if (view.picture.reading() || view.picture.exporting()) {
        return;
    }
    // The encoder writes a lone surrogate as U+FFFD, as wellFormed() does. Where there
    // is no room for the table, the page keeps what it has and says so.
    let bytes = null;
    try {
        bytes = new TextEncoder().encode(view.table.value);
    } catch {
        followMember(view, view.picture.outOfMemory());
        return;
    }
    const buffer = view.picture.tableBuffer(bytes.length);
    if (buffer === null) {
        followMember(view, view.picture.outOfMemory());
        return;
    }
    buffer.set(bytes);
    view.picture.startDrawing();
    const started = performance.now();
    const step = () => {
        if (!view.picture.drawingStep()) {
            if (view.picture.showsProgress((performance.now() - started) / 1000)) {
                view.progress.hidden = false;
                view.progress.value = view.picture.progress();
            }
            // The table stays as it is read: a refusal's line is a line of this text.
            view.button.disabled = true;
            view.table.readOnly = true;
            nextTask(step);
            return;
        }
        const hadFocus = document.activeElement === view.button || document.activeElement === document.body;
        view.button.disabled = false;
        view.table.readOnly = false;
        view.progress.hidden = true;
        if (hadFocus) {
            view.button.focus();
        }
        say(view, '');
        followMember(view, view.picture.finishDrawing());
    };
    step();
}

// A task of its own, after the page's waiting events, without a timer's delay.
function nextTask(run) {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
        channel.port1.close();
        run();
    };
    channel.port2.postMessage(null);
}

// "Open this element": its texts into the element's fields, drawn there as "Draw
// function" draws them, in the element's window.
function openElement(view, texts) {
    const page = view.element;
    for (const {field, text} of texts) {
        const box = page.ui.fields.get(field);
        box.value = text;
        showStart(box);
    }
    location.hash = '';
    showView(page, false);
    drawFromTexts(page, 'click');
    page.ui.canvas.focus();
}

function onMemberPointer(view, event) {
    const text = view.picture.readoutAt(columnAt(view, event.clientX));
    if (text) {
        showReadout(view.readout, text, event.clientX + POINTER_READOUT_OFFSET.x,
                    event.clientY + POINTER_READOUT_OFFSET.y);
    } else {
        hideReadout(view.readout);
    }
}

// While the member view is shown its keys are its own, the window's shortcuts too: the
// hidden window answers none. The menus and panels keep theirs.
function onMemberKey(view, event) {
    if (!isMemberShown() || event.target.closest?.('[role="menu"], [role="dialog"]')) {
        return;
    }
    event.stopPropagation();
    const onPicture = event.target === view.canvas;
    const reaction = view.picture.key(event.key, event.shiftKey, event.ctrlKey, event.altKey, event.metaKey,
                                      onPicture);
    if (reaction.handled) {
        event.preventDefault();
        followMember(view, reaction);
    }
}

function wireMemberView(view) {
    const canvas = view.canvas;
    view.button.addEventListener('click', () => drawMember(view));
    document.addEventListener('keydown', (event) => onMemberKey(view, event), true);
    canvas.addEventListener('blur', () => followMember(view, view.picture.focusLost()));
    canvas.addEventListener('pointermove', (event) => onMemberPointer(view, event));
    canvas.addEventListener('pointerdown', (event) => onMemberPointer(view, event));
    canvas.addEventListener('pointerleave', (event) => {
        if (event.pointerType !== 'touch') {
            hideReadout(view.readout);
        }
    });
    canvas.addEventListener('contextmenu', (event) => {
        event.preventDefault();
        if (menuOfPress(view)) {
            return;
        }
        const at = picturePoint(view, event);
        followMember(view, view.picture.contextMenu(at.x, at.y, event.button === 2));
    });
    wireLongPress(view);
    wireMenu(view);
    watchPixelRatio(() => repaint(view));
    window.addEventListener('resize', () => closeMenu(view, false));
    // Printed, the member view gives the member's picture. A print must have its picture at
    // once: the core says whether that is the vector drawing or, for a member of a great
    // many elements, the screen's image.
    window.addEventListener('beforeprint', () => {
        if (!isMemberShown() || !view.picture.drawn()) {
            return;
        }
        const sheet = document.getElementById('printPicture');
        if (view.picture.printsVectors()) {
            const drawing = new DOMParser().parseFromString(view.picture.svg(), 'image/svg+xml').documentElement;
            sheet.replaceChildren(document.importNode(drawing, true));
            return;
        }
        const image = document.createElement('img');
        image.src = view.canvas.toDataURL('image/png');
        image.alt = view.description.textContent;
        sheet.replaceChildren(image);
    });
}

// The member view in place of the window, or the window back; a panel or menu open for
// the other goes.
function showView(page, member) {
    if (isMemberShown() === member) {
        return;
    }
    if (member && document.documentElement.classList.contains('picture-alone')) {
        page.picture.leftFullScreen();
        leaveFullScreen(page);
    }
    if (member && !page.member) {
        page.member = createMemberView(page, page.memberTexts);
    }
    closeMenu(page, false);
    if (page.member) {
        closeMenu(page.member, false);
    }
    hideReadout(page.readout);
    for (const dialog of [page.values, page.sizes, page.csvPanel]) {
        dialog.panel.hidden = true;
        dialog.view = null;
    }
    document.documentElement.classList.toggle('member-view', member);
    if (page.member) {
        page.member.section.hidden = !member;
    }
    (member ? page.member.table : page.ui.canvas).focus();
}

// "Whole member…": the address says so, which the browser's history keeps.
export function showMemberView(page) {
    location.hash = page.memberTexts.address;
    showView(page, true);
}

// The address #member shows the member view, any other the window.
export function routeAddress(page) {
    page.memberTexts = page.core.memberDesign();
    const route = () => showView(page, location.hash === `#${page.memberTexts.address}`);
    window.addEventListener('hashchange', route);
    route();
}
