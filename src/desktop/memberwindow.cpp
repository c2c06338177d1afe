#include "memberwindow.h"

#include "appicon.h"
#include "canvaspainter.h"
#include "filesaver.h"
#include "forms.h"
#include "memberpicture.h"
#include "picturefile.h"
#include "statusline.h"
#include "valuespanel.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The progress bar counts in thousandths.
constexpr int ProgressSteps = 1000;
// A tab in the table reaches past the widest header, "translation (mm)".
constexpr int TabStopCharacters = 18;
constexpr QSize StartSize(640, 600);

// Why a file could not be written whole: a write that stops short (a full disk) may
// report no error at all.
QString writeFailure(const QFileDevice &file)
{
    return file.error() != QFileDevice::NoError ? file.errorString()
                                                : QStringLiteral("only part of the file could be written");
}

} // namespace

// Where what is written in steps goes: a file written as it comes (values or a picture,
// whose failures read differently), or the text for the clipboard.
struct MemberWindow::ExportOut
{
    QString path;
    bool picture = false;
    std::unique_ptr<QSaveFile> file;
    // A PDF is painted on the file a piece of the drawing at a time.
    std::unique_ptr<PdfPainting> pdf;
    const Canvas *drawing = nullptr;
    std::string text;
    std::optional<QString> failure;
    QElapsedTimer time;
};

MemberWindow::MemberWindow(FileSaver &saver, QWidget *parent)
    : QWidget(parent, Qt::Window), PictureActions(this, memberview::ValuesEntryName, memberview::ValuesPrompt),
      saver(saver)
{
    setObjectName(QStringLiteral("memberWindow"));
    setWindowTitle(QString::fromUtf8(memberview::Title));
    setWindowIcon(appIcon());
    // The program ends with the element's window, whether this one is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    createControls();
    resize(StartSize);
}

MemberWindow::~MemberWindow()
{
    if (exportOut && exportOut->file)
        exportOut->file->cancelWriting();
}

void MemberWindow::createControls()
{
    auto *caption = new QLabel(QString::fromUtf8(memberview::TableName) + u':', this);
    table = new QPlainTextEdit(this);
    table->setObjectName(QString::fromLatin1(memberview::TableObjectName));
    table->setAccessibleName(QString::fromUtf8(memberview::TableName));
    table->setToolTip(QString::fromUtf8(memberview::TableHint));
    table->setAccessibleDescription(QString::fromUtf8(memberview::TableHint));
    // A table's columns line up, and a long row is scrolled to rather than wrapped.
    table->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    table->setLineWrapMode(QPlainTextEdit::NoWrap);
    table->setTabStopDistance(table->fontMetrics().horizontalAdvance(u' ') * TabStopCharacters);
    table->setPlainText(QString::fromUtf8(memberview::StartTable));
    // The window's shortcuts before the table's keys, as in the element's fields.
    table->installEventFilter(this);
    caption->setBuddy(table);

    drawButton = new QPushButton(QString::fromUtf8(memberview::DrawCaption), this);
    drawButton->setObjectName(QString::fromLatin1(memberview::DrawObjectName));
    drawButton->setAutoDefault(false);
    connect(drawButton, &QPushButton::clicked, this, &MemberWindow::drawMember);

    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("memberProgress"));
    progress->setRange(0, ProgressSteps);
    progress->setFormat(QString::fromUtf8(memberview::ProgressText));
    progress->setAccessibleName(QString::fromUtf8(memberview::ProgressText));
    progress->hide();

    picture = new MemberPicture(this);
    picture->setAccessibleName(QString::fromUtf8(memberview::Title));
    connect(picture, &MemberPicture::reacted, this, &MemberWindow::apply);
    connect(picture, &MemberPicture::resized, this, &MemberWindow::redrawAtNewSize);
    pictureMenu.build(picture, picture->view().menu(), [this](Command command) { apply(view().run(command)); });

    result = new QLabel(QString::fromStdString(picture->view().result()), this);
    result->setObjectName(QString::fromLatin1(memberview::ResultObjectName));
    result->setTextFormat(Qt::PlainText); // a refusal quotes what was typed
    result->setWordWrap(true);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    picture->setAccessibleDescription(QString::fromStdString(picture->view().description()));

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(drawButton);
    buttonRow->addWidget(progress, 1);
    buttonRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(table, 2);
    layout->addLayout(buttonRow);
    layout->addWidget(picture, 3);
    layout->addWidget(result);
    // A copy's confirmation goes below the result line, never over it.
    statusLine = new StatusLine(this, StatusLine::Place::OwnRow);
    layout->addWidget(statusLine);

    setTabOrder(table, drawButton);
    setTabOrder(drawButton, picture);
    setTabOrder(picture, result);
    table->setFocus();
}

void MemberWindow::open()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

MemberView &MemberWindow::view()
{
    // The user's locale may have changed since the last event; the view reads with it.
    MemberView &memberView = picture->view();
    memberView.setLocale(numberLocale());
    return memberView;
}

bool MemberWindow::reading() const
{
    return picture->view().reading();
}

void MemberWindow::drawMember()
{
    if (reading() || exportOut)
        return;
    MemberView &memberView = view();
    memberView.startDrawing(table->toPlainText().toStdString());
    readingTime.start();
    // A table of a step's length is drawn at once; a longer one lets the window's events
    // run between its steps, with "Draw member" off and the table kept as it is read.
    if (memberView.drawingStep()) {
        finishReading();
        return;
    }
    drawButton->setEnabled(false);
    table->setReadOnly(true);
    QTimer::singleShot(0, this, &MemberWindow::readStep);
}

void MemberWindow::readStep()
{
    MemberView &memberView = view();
    if (memberView.drawingStep()) {
        finishReading();
        return;
    }
    progress->setFormat(QString::fromUtf8(memberview::ProgressText));
    showProgress(memberView.showsProgress(readingTime.nsecsElapsed() / 1e9), memberView.progress());
    QTimer::singleShot(0, this, &MemberWindow::readStep);
}

void MemberWindow::showProgress(bool shown, double share)
{
    if (shown)
        progress->show();
    if (progress->isVisible())
        progress->setValue(int(std::lround(share * ProgressSteps)));
}

void MemberWindow::finishReading()
{
    const Reaction reaction = view().finishDrawing();
    progress->hide();
    progress->reset();
    table->setReadOnly(false);
    if (!drawButton->isEnabled()) {
        drawButton->setEnabled(true);
        if (focusWidget() == picture || !focusWidget())
            drawButton->setFocus(Qt::OtherFocusReason);
    }
    apply(reaction);
    emit drawn();
}

void MemberWindow::redrawAtNewSize()
{
    apply(view().redrawAtNewSize());
}

void MemberWindow::apply(const Reaction &reaction)
{
    picture->showView();
    const MemberView &memberView = picture->view();
    const QString line = QString::fromStdString(memberView.result());
    if (result->text() != line)
        result->setText(line);
    // Every drawing answers the panel's question again, for its own member.
    if (valuesPanel)
        valuesPanel->setAnswer(QString::fromStdString(memberView.valuesAnswer()));
    pictureMenu.follow(memberView.menu());
    act(reaction);
}

CanvasFrame &MemberWindow::actedPicture()
{
    return *picture;
}

void MemberWindow::showStatus(const QString &text)
{
    statusLine->say(text);
}

void MemberWindow::savePictureAs(PictureFormat offered)
{
    const std::optional<plot::DrawnMember> &drawnMember = view().drawn();
    if (!drawnMember)
        return;
    if (exportOut)
        return;
    // An SVG and a PDF are written in steps from the drawing with its exact curves; a PNG
    // from it at once.
    saver.savePicture(this, offered,
                      PictureToSave{[this]() -> const Canvas & { return view().exportCanvas(); },
                                    picture->devicePixelRatioF(), memberview::Title, drawnMember->label,
                                    [this](SaveSize size, const std::string &typed) { return view().saveWidth(size, typed); },
                                    [this](int width) { return view().pictureAt(width); },
                                    [this](const QString &path, PictureFormat format) {
                                        if (format == PictureFormat::Svg)
                                            startExport(path, true, [](MemberView &memberView) {
                                                return memberView.startSvg(svgFont());
                                            });
                                        else
                                            startExport(path, true, [this](MemberView &memberView) {
                                                return startPdf(memberView);
                                            });
                                    }});
}

bool MemberWindow::startPdf(MemberView &memberView)
{
    exportOut->drawing = memberView.startPieces();
    if (!exportOut->drawing)
        return false;
    exportOut->pdf = std::make_unique<PdfPainting>(*exportOut->file, exportOut->drawing->size());
    return exportOut->pdf->begun();
}

void MemberWindow::saveValuesAs()
{
    if (exportOut)
        return;
    // Only the file chosen is written.
    if (const std::optional<FileSaver::ValuesPath> chosen = saver.askValuesPath(this, view().valuesFileTypes())) {
        const CsvKind kind = chosen->kind;
        startExport(chosen->path, false, [kind](MemberView &memberView) {
            memberView.startValues(kind);
            return true;
        });
    }
}

void MemberWindow::copyValues()
{
    if (exportOut)
        return;
    startExport(QString(), false, [](MemberView &memberView) {
        memberView.startValues(std::nullopt);
        return true;
    });
}

void MemberWindow::startExport(const QString &path, bool picture, const std::function<bool(MemberView &)> &start)
{
    exportOut = std::make_unique<ExportOut>();
    exportOut->path = path;
    exportOut->picture = picture;
    exportOut->time.start();
    if (!path.isEmpty()) {
        exportOut->file = std::make_unique<QSaveFile>(path);
        if (!exportOut->file->open(QIODevice::WriteOnly)) {
            exportOut->failure = exportOut->file->errorString();
            finishExport();
            return;
        }
    }
    if (!start(view())) {
        exportOut->failure = QString::fromLatin1(PictureNotDrawn);
        finishExport();
        return;
    }
    drawButton->setEnabled(false);
    progress->setFormat(QString::fromUtf8(view().exportProgressText()));
    progress->setAccessibleName(progress->format());
    exportStep();
}

void MemberWindow::exportStep()
{
    MemberView &memberView = view();
    const bool done = memberView.exportStep();
    if (exportOut->pdf) {
        exportOut->pdf->paint(*exportOut->drawing, memberView.takePieces());
        if (done) {
            // Writing the page is one long step: the bar shows it full meanwhile.
            if (progress->isVisible()) {
                progress->setValue(progress->maximum());
                progress->repaint();
            }
            if (!exportOut->pdf->finish())
                exportOut->failure = writeFailure(*exportOut->file);
            finishExport();
            return;
        }
    }
    const std::string written = memberView.takeExported();
    if (exportOut->file) {
        // A write that stops short (a full disk) may report no error at all.
        if (exportOut->file->write(written.data(), qint64(written.size())) != qint64(written.size())) {
            exportOut->failure = writeFailure(*exportOut->file);
            finishExport();
            return;
        }
    } else {
        exportOut->text += written;
    }
    if (done) {
        finishExport();
        return;
    }
    showProgress(memberView.showsExportProgress(exportOut->time.nsecsElapsed() / 1e9), memberView.exportProgress());
    QTimer::singleShot(0, this, &MemberWindow::exportStep);
}

void MemberWindow::finishExport()
{
    const std::unique_ptr<ExportOut> out = std::move(exportOut);
    // The PDF's painter lets go of the file before it is kept or undone.
    out->pdf.reset();
    const std::string copied = view().finishExport();
    progress->hide();
    progress->reset();
    progress->setAccessibleName(QString::fromUtf8(memberview::ProgressText));
    drawButton->setEnabled(true);
    if (!out->file) {
        copyText(out->text, copied);
        return;
    }
    if (!out->failure && !out->file->commit())
        out->failure = out->file->errorString();
    if (out->failure)
        out->file->cancelWriting();
    if (out->picture)
        saver.pictureSaved(this, out->path, out->failure);
    else
        saver.valuesSaved(this, out->path, out->failure);
}

void MemberWindow::report(const std::string &message, std::optional<BeamField>)
{
    // A table refused is said in the result line; anything else refused (an option the
    // member cannot be drawn with) as the element's window says it.
    if (message != picture->view().result())
        showWarning(this, QString::fromStdString(message));
}

void MemberWindow::selectTableLine(std::size_t line)
{
    // The line refused, selected to be typed over; the text stays as it is.
    const QTextBlock block = table->document()->findBlockByNumber(int(line) - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    table->setTextCursor(cursor);
    table->centerCursor();
    table->setFocus(Qt::OtherFocusReason);
}

bool MemberWindow::askValues(const std::string &text)
{
    apply(view().valuesAt(text));
    return picture->view().valuesRefused();
}

bool MemberWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Tab types a tab in the table, as a spreadsheet's cells are separated; Ctrl+Tab and
    // Ctrl+Shift+Tab leave it, as in other text boxes that take tabs.
    if (watched == table && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier))
            return focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    }
    const bool keyed = watched == table
                       || (valuesPanel && (watched == valuesPanel || watched == valuesPanel->findChild<QLineEdit *>()));
    if (keyed && event->type() == QEvent::KeyPress && windowKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void MemberWindow::hideEvent(QHideEvent *event)
{
    // The values panel asks about this window's member: it goes with it.
    QWidget::hideEvent(event);
    if (valuesPanel && !event->spontaneous())
        valuesPanel->hide();
}

void MemberWindow::keyPressEvent(QKeyEvent *event)
{
    if (!windowKey(event))
        QWidget::keyPressEvent(event);
}

bool MemberWindow::windowKey(QKeyEvent *event)
{
    const Reaction reaction = view().key(CanvasFrame::viewKey(event->key()),
                                         CanvasFrame::viewModifiers(event->modifiers()), KeyTarget::Window);
    if (!reaction.handled)
        return false;
    event->accept();
    apply(reaction);
    return true;
}
