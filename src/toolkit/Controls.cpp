/*
 * Gives Qt widgets the program's control behaviour: a help context and a tag kept as dynamic
 * properties, docking of children to the edges of their parent, focus enter and exit callbacks,
 * and click, change and timer callbacks, each run through Invoke. SetAlign creates one
 * AlignManager per parent on first use and stores it in a property of that parent. The manager
 * re-lays out the docked children whenever the parent or one of its direct children is resized,
 * shown or hidden. Group boxes, bevels and panels draw their etched frames with DrawFrame3D.
 * TTimer starts or stops its QTimer from the pair of enabled and interval.
 */
#include "toolkit/Controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <vector>

#include "toolkit/Invoke.h"
#include "toolkit/Text.h"

namespace toolkit {

namespace {
// Names of the dynamic properties each control carries; InitControl sets the help context and the
// tag to 0, so reading them before any set gives 0.
const char* const kHelpContext = "HelpContext";
const char* const kTag = "Tag";
const char* const kAlign = "Align";
const char* const kAlignManager = "AlignManager";
const char* const kCancel = "Cancel";

// Lays out the docked children of one parent whenever it or one of them changes size.
class AlignManager : public QObject {
 public:
  // The manager is a child object of the parent, so it goes with the parent; it filters the
  // parent's own events as well as those of watched children.
  explicit AlignManager(QWidget* parent) : QObject(parent), parent_(parent) { parent->installEventFilter(this); }

  // A child is filtered once, however often SetAlign is called for it.
  void Watch(QWidget* child) {
    if (!watched_.contains(child)) {
      watched_.append(child);
      child->installEventFilter(this);
    }
  }

  // The event is never consumed: the filter only reacts, and the widget still gets every event.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Children hidden while their parent goes need no room any more.
    if (BeingDestroyed(parent_)) return false;
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        if (watched == parent_ || watched->parent() == parent_) Realign();
        break;
      default: break;
    }
    return false;
  }

  // busy_ stops re-entry: each setGeometry below sends a Resize back through this filter. The
  // edges fill in a fixed order: tops, then bottoms, lefts and rights in the band left between
  // them, then client children in the rest. For example, on a 674x358 parent with a 25 high top
  // panel and a 41 high bottom panel, the client panel gets (0, 25, 674, 292).
  void Realign() {
    if (busy_) return;
    busy_ = true;
    int left = 0, top = 0, right = parent_->width(), bottom = parent_->height();
    auto docked = [&](TAlign align) {
      std::vector<QWidget*> out;
      for (QWidget* w : parent_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Windows and children hidden relative to the parent take no room.
        if (w->isWindow() || !w->isVisibleTo(parent_)) continue;
        if (static_cast<TAlign>(w->property(kAlign).toInt()) == align) out.push_back(w);
      }
      return out;
    };
    auto tops = docked(TAlign::alTop);
    // Tops stack by their present y, the highest first; stable_sort keeps the found order among
    // equal ones.
    std::stable_sort(tops.begin(), tops.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    for (QWidget* w : tops) {
      w->setGeometry(left, top, right - left, w->height());
      top += w->height();
    }
    auto bottoms = docked(TAlign::alBottom);
    // Bottoms sort by descending y, so the lowest one goes against the bottom edge first.
    std::stable_sort(bottoms.begin(), bottoms.end(), [](QWidget* a, QWidget* b) { return a->y() > b->y(); });
    for (QWidget* w : bottoms) {
      w->setGeometry(left, bottom - w->height(), right - left, w->height());
      bottom -= w->height();
    }
    auto lefts = docked(TAlign::alLeft);
    std::stable_sort(lefts.begin(), lefts.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* w : lefts) {
      // Side docks get the height between the tops and the bottoms, never less than 0 when those
      // overlap.
      w->setGeometry(left, top, w->width(), std::max(0, bottom - top));
      left += w->width();
    }
    auto rights = docked(TAlign::alRight);
    std::stable_sort(rights.begin(), rights.end(), [](QWidget* a, QWidget* b) { return a->x() > b->x(); });
    for (QWidget* w : rights) {
      w->setGeometry(right - w->width(), top, w->width(), std::max(0, bottom - top));
      right -= w->width();
    }
    // Every client child gets the whole remaining rectangle, so several of them overlap.
    for (QWidget* w : docked(TAlign::alClient)) {
      w->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
    }
    busy_ = false;
  }

 private:
  QWidget* parent_;
  QList<QWidget*> watched_;
  bool busy_ = false;
};

// Top and left edges in the first colour, right and bottom in the second. The rectangle's right
// and bottom are inclusive, so a full-size frame needs rect() shrunk by one.
void DrawFrame3D(QPainter& p, QRect r, const QColor& topLeft, const QColor& bottomRight) {
  p.setPen(topLeft);
  p.drawLine(r.left(), r.top(), r.right(), r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom());
  p.setPen(bottomRight);
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}
}  // namespace

void InitControl(QObject* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  control->setProperty(kHelpContext, 0);
  control->setProperty(kTag, 0);
}

int32_t HelpContextOf(const QObject* control) { return control->property(kHelpContext).toInt(); }
void SetHelpContext(QObject* control, int32_t context) { control->setProperty(kHelpContext, context); }
int TagOf(const QObject* control) { return control->property(kTag).toInt(); }
void SetTag(QObject* control, int tag) { control->setProperty(kTag, tag); }

// Without a parent only the property is stored and nothing is laid out. With one, the layout is
// redone at once.
void SetAlign(QWidget* control, TAlign align) {
  control->setProperty(kAlign, static_cast<int>(align));
  QWidget* parent = control->parentWidget();
  if (!parent) return;
  // Only AlignManager objects are ever stored under this property name here, which is what the
  // static_cast relies on.
  auto* manager = static_cast<AlignManager*>(parent->property(kAlignManager).value<QObject*>());
  if (!manager) {
    manager = new AlignManager(parent);
    parent->setProperty(kAlignManager, QVariant::fromValue<QObject*>(manager));
  }
  manager->Watch(control);
  manager->Realign();
}

FocusEvents::FocusEvents(QWidget* watched, std::function<void()> enter, std::function<void()> exit)
    : QObject(watched), enter_(std::move(enter)), exit_(std::move(exit)) {
  watched->installEventFilter(this);
}

// Focus lost to a popup or to another window is ignored, so enter and exit come in pairs around
// real focus moves.
bool FocusEvents::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // The window losing or regaining activation keeps the focus where it was.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      const auto& handler = event->type() == QEvent::FocusIn ? enter_ : exit_;
      Invoke(watched, handler);
    }
  }
  return false;
}

// TButton

TButton::TButton(QWidget* parent, const char* name) : TControl(parent, name) {
  // Enter goes to the focused button or to the Default one, never to a stray one.
  setAutoDefault(false);
  // The flag is cleared after OnClick, so it is up only while the click that ends a double click
  // is handled.
  connect(this, &QPushButton::clicked, this, [this] {
    Invoke(this, OnClick);
    doubleClick_ = false;
  });
}

void TButton::mousePressEvent(QMouseEvent* event) {
  // Qt passes the second press of a double click on as a press of its own type.
  if (event->type() == QEvent::MouseButtonPress) doubleClick_ = false;
  QPushButton::mousePressEvent(event);
}

// Qt's default handling of the double-click press goes on to the press handler. Its type is not
// MouseButtonPress, so the flag stays set until clicked fires.
void TButton::mouseDoubleClickEvent(QMouseEvent* event) {
  doubleClick_ = true;
  QPushButton::mouseDoubleClickEvent(event);
}

std::string TButton::Caption() const { return FromQ(text()); }
void TButton::SetCaption(const std::string& caption) { setText(ToQ(caption)); }
void TButton::SetCancel(bool on) { setProperty(kCancel, on); }
bool TButton::Cancel() const { return property(kCancel).toBool(); }

// click() emits clicked, so Enter runs OnClick just like a mouse click would.
void TButton::keyPressEvent(QKeyEvent* event) {
  // A focused button takes Enter itself, as the default button would.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

// TCheckBox, TRadioButton

TCheckBox::TCheckBox(QWidget* parent, const char* name) : TControl(parent, name) {
  // toggled fires both when checking and unchecking, by the user or the program, so OnClick runs
  // on either change.
  connect(this, &QCheckBox::toggled, this, [this](bool) {
    Invoke(this, OnClick);
  });
}

std::string TCheckBox::Caption() const { return FromQ(text()); }
void TCheckBox::SetCaption(const std::string& caption) { setText(ToQ(caption)); }

TRadioButton::TRadioButton(QWidget* parent, const char* name) : TControl(parent, name) {
  // Only the button that becomes checked reports. Switching within a group therefore gives one
  // OnClick, not two.
  connect(this, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) Invoke(this, OnClick);
  });
}

std::string TRadioButton::Caption() const { return FromQ(text()); }

// Unchecking an unchecked or non-exclusive button, and any checking, goes straight to Qt.
void TRadioButton::SetChecked(bool on) {
  // Qt keeps the checked button of a group checked; the program may clear it.
  if (!on && isChecked() && autoExclusive()) {
    ClearRadioButton(this);
    return;
  }
  setChecked(on);
}
void TRadioButton::SetCaption(const std::string& caption) { setText(ToQ(caption)); }

// With auto-exclusion on, Qt refuses to uncheck the group's checked button, so exclusion is lifted
// only for this one change. The toggled(false) it sends runs no OnClick.
void ClearRadioButton(QRadioButton* button) {
  button->setAutoExclusive(false);
  button->setChecked(false);
  button->setAutoExclusive(true);
}

// Several correct answers take check boxes. Otherwise radio buttons, which are auto-exclusive
// among the radios of the same parent.
QAbstractButton* NewChoiceButton(QWidget* parent, const char* name, const std::string& caption, bool several) {
  if (several) {
    auto* c = new TCheckBox(parent, name);
    c->SetCaption(caption);
    return c;
  }
  auto* r = new TRadioButton(parent, name);
  r->SetCaption(caption);
  return r;
}

// Radios go through SetChecked so that false can clear an exclusive one; check boxes take the
// value directly.
void SetChoiceChecked(QAbstractButton* button, bool on) {
  if (auto* radio = qobject_cast<TRadioButton*>(button)) {
    radio->SetChecked(on);
  } else {
    button->setChecked(on);
  }
}

// TLabel

TLabel::TLabel(QWidget* parent, const char* name) : TControl(parent, name) {
  // Plain text keeps captions with markup characters literal. Mouse tracking gives OnMouseMove
  // without a button held.
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMouseTracking(true);
}

std::string TLabel::Caption() const { return FromQ(text()); }

void TLabel::SetCaption(const std::string& caption) {
  setText(ToQ(caption));
  AdjustBounds();
}

void TLabel::SetAutoSize(bool on) {
  autoSize_ = on;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool on) {
  setWordWrap(on);
  AdjustBounds();
}

void TLabel::SetAlignment(Qt::Alignment horizontal) {
  setAlignment((horizontal & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
  AdjustBounds();
}

// Does nothing unless auto size is on. Wrapped text keeps its width and takes the wrapped height,
// at least one line high when empty. Unwrapped right-aligned text keeps its right edge: at x 590
// and width 49 the edge is 639, so a 30-wide text moves to x 609.
void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  if (wordWrap()) {
    resize(width(), std::max(heightForWidth(width()), fontMetrics().height()));
    return;
  }
  const QSize hint = sizeHint();
  const int right = x() + width();
  if (alignment() & Qt::AlignRight) {
    setGeometry(right - hint.width(), y(), hint.width(), hint.height());
  } else {
    resize(hint);
  }
}

// An invalid colour gives back the parent's window colour and switches fill off, so the label
// shows its parent through.
void TLabel::SetColor(const QColor& color) {
  QPalette pal = palette();
  if (color.isValid()) {
    pal.setColor(QPalette::Window, color);
    setAutoFillBackground(true);
  } else {
    pal.setColor(QPalette::Window, parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                                  : QPalette().color(QPalette::Window));
    setAutoFillBackground(false);
  }
  setPalette(pal);
}

QColor TLabel::Color() const { return palette().color(QPalette::Window); }

// An invalid colour restores the default text colour of a fresh palette.
void TLabel::SetFontColor(const QColor& color) {
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, color.isValid() ? color : QPalette().color(QPalette::WindowText));
  setPalette(pal);
}

QColor TLabel::FontColor() const { return palette().color(QPalette::WindowText); }

void TLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
  QLabel::mousePressEvent(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A click needs a left press and a left release inside the label. pressed_ is cleared at every
  // release, so a release without a press counts for nothing.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (click) Invoke(this, OnClick);
}

void TLabel::mouseMoveEvent(QMouseEvent* event) {
  QLabel::mouseMoveEvent(event);
  Invoke(this, OnMouseMove);
}

void TLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  Invoke(this, OnMouseLeave);
}

void TLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  // A font change re-measures the label, keeping auto size true to the new text size.
  if (event->type() == QEvent::FontChange) AdjustBounds();
}

// TEdit

TEdit::TEdit(QWidget* parent, const char* name) : TControl(parent, name) {
  // The validator goes in by default; SetMaxLength(0) lifts the length limit.
  setValidator(new Cp1250Validator(this));
  SetMaxLength(0);
  connect(this, &QLineEdit::textChanged, this, [this] { Invoke(this, OnChange); });
  new FocusEvents(
      this,
      [this] {
        if (OnEnter) OnEnter();
      },
      [this] {
        if (OnExit) OnExit();
      });
}

// pathText_ picks the conversion both ways, so Text and SetText always agree.
std::string TEdit::Text() const { return pathText_ ? PathFromQ(text()) : FromQ(text()); }
void TEdit::SetText(const std::string& text) {
  setText(pathText_ ? ShownToQ(text) : ToQ(text));
  // A text the program puts in shows from its start, not scrolled to its end.
  setCursorPosition(0);
}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Qt selects the whole text with the caret at its end, which scrolls a long
  // text out of sight; the same selection made from the end keeps the start in view.
  if (hasSelectedText() && selectedText().size() == text().size()) setSelection(text().size(), -text().size());
}

// 0 restores normal echo and empties the style sheet. Any other character is given to the style
// sheet as its Unicode code point, masked at once.
void TEdit::SetPasswordChar(char c) {
  passwordChar_ = c;
  if (c == 0) {
    setEchoMode(QLineEdit::Normal);
    setStyleSheet(QString());
    return;
  }
  setEchoMode(QLineEdit::Password);
  setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; lineedit-password-mask-delay: 0; }")
                    .arg(static_cast<int>(ToQ(std::string(1, c)).at(0).unicode())));
}

// 0 or a negative length means no limit.
void TEdit::SetMaxLength(int length) { setMaxLength(length > 0 ? length : INT_MAX); }

// The text is read under the old mode and written back under the new one, so what is shown
// survives the switch; swapping these steps would reconvert it wrongly.
void TEdit::SetPathText(bool on) {
  const std::string kept = Text();
  pathText_ = on;
  SetKeepAllLetters(on);
  SetText(kept);
}

// The old validator is freed before the new one is set; with all letters kept there is none.
void TEdit::SetKeepAllLetters(bool on) {
  delete validator();
  setValidator(on ? nullptr : new Cp1250Validator(this));
}

// True when nothing in the text would be changed by Representable.
bool TEdit::TextFits() const { return Representable(text()) == text(); }

// A key that is 0 after OnKeyDown is accepted here, and Qt's editing never sees it.
void TEdit::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (OnKeyDown) Invoke([&] { OnKeyDown(key, event->modifiers()); });
  if (key == 0) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// TGroupBox

TGroupBox::TGroupBox(QWidget* parent, const char* name) : TControl(parent, name) {}
std::string TGroupBox::Caption() const { return FromQ(title()); }
void TGroupBox::SetCaption(const std::string& caption) { setTitle(ToQ(caption)); }

// Half a line down, so the frame's top line runs through the middle of the title.
int TGroupBox::FrameTop() const { return fontMetrics().height() / 2; }

void TGroupBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // An etched frame: a dark line with a light one beside it.
  const QRect frame = rect().adjusted(0, FrameTop(), -1, -1);
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(frame.adjusted(0, 0, -1, -1));
  p.setPen(palette().color(QPalette::Light));
  p.drawRect(frame.adjusted(1, 1, 0, 0));
  if (title().isEmpty()) return;
  // The title box starts at x 8 with 2 pixels either side. Filling it with the window colour cuts
  // the frame line behind the text.
  const QRect text(8, 0, fontMetrics().horizontalAdvance(title()) + 4, fontMetrics().height());
  p.fillRect(text, palette().color(QPalette::Window));
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(text, Qt::AlignCenter, title());
}

// TBevel

TBevel::TBevel(QWidget* parent, const char* name) : TControl(parent, name) {
  // Mouse events pass through the bevel to the widgets under it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::SetShape(TBevelShape shape) {
  shape_ = shape;
  update();
}

void TBevel::SetStyle(TBevelStyle style) {
  style_ = style;
  update();
}

void TBevel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor dark = palette().color(QPalette::Dark);
  QColor light = palette().color(QPalette::Light);
  // Lowered draws dark on the top and left; raised swaps the two colours.
  if (style_ == TBevelStyle::bsRaised) std::swap(dark, light);
  const int w = width(), h = height();
  auto line = [&](const QColor& c, int x1, int y1, int x2, int y2) {
    p.setPen(c);
    p.drawLine(x1, y1, x2, y2);
  };
  switch (shape_) {
    case TBevelShape::bsBox: DrawFrame3D(p, rect(), dark, light); break;
    case TBevelShape::bsFrame:
      DrawFrame3D(p, QRect(0, 0, w - 1, h - 1), dark, dark);
      DrawFrame3D(p, QRect(1, 1, w - 1, h - 1), light, light);
      break;
    case TBevelShape::bsTopLine:
      line(dark, 0, 0, w - 1, 0);
      line(light, 0, 1, w - 1, 1);
      break;
    case TBevelShape::bsBottomLine:
      line(dark, 0, h - 2, w - 1, h - 2);
      line(light, 0, h - 1, w - 1, h - 1);
      break;
    case TBevelShape::bsLeftLine:
      line(dark, 0, 0, 0, h - 1);
      line(light, 1, 0, 1, h - 1);
      break;
    case TBevelShape::bsRightLine:
      line(dark, w - 2, 0, w - 2, h - 1);
      line(light, w - 1, 0, w - 1, h - 1);
      break;
    case TBevelShape::bsSpacer: break;
  }
}

// TPanel

TPanel::TPanel(QWidget* parent, const char* name) : TControl(parent, name) {}

void TPanel::SetCaption(const std::string& caption) {
  caption_ = caption;
  update();
}

void TPanel::SetBevelOuter(TPanelBevel bevel) {
  bevelOuter_ = bevel;
  update();
}

void TPanel::SetBevelInner(TPanelBevel bevel) {
  bevelInner_ = bevel;
  update();
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect().adjusted(0, 0, -1, -1);
  const QColor dark = palette().color(QPalette::Dark);
  const QColor light = palette().color(QPalette::Light);
  // The outer bevel first, then the inner one a pixel further in; a bevel set to none takes no
  // pixel.
  for (TPanelBevel bevel : {bevelOuter_, bevelInner_}) {
    if (bevel == TPanelBevel::bvNone) continue;
    if (bevel == TPanelBevel::bvRaised) DrawFrame3D(p, r, light, dark);
    else DrawFrame3D(p, r, dark, light);
    r.adjust(1, 1, -1, -1);
  }
  if (!caption_.empty()) {
    p.setPen(palette().color(QPalette::WindowText));
    // The caption is centred over the whole panel, not inside the bevels.
    p.drawText(rect(), Qt::AlignCenter, ToQ(caption_));
  }
}

// TImage

TImage::TImage(QWidget* parent, const char* name) : TControl(parent, name) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// The image is kept besides the pixmap so its size can still be read; auto size follows a non-null
// picture.
void TImage::SetPicture(const QImage& picture) {
  picture_ = picture;
  setPixmap(QPixmap::fromImage(picture));
  if (autoSize_ && !picture.isNull()) resize(picture.size());
}

void TImage::ClearPicture() {
  picture_ = QImage();
  clear();
}

// Turning auto size on fits the widget to the held picture at once.
void TImage::SetAutoSize(bool on) {
  autoSize_ = on;
  if (on && !picture_.isNull()) resize(picture_.size());
}

// TTimer

TTimer::TTimer(QObject* owner, const char* name) : QObject(owner) {
  InitControl(this, name);
  connect(&timer_, &QTimer::timeout, this, [this] { Timer(); });
}

void TTimer::SetEnabled(bool on) {
  enabled_ = on;
  Update();
}

void TTimer::SetInterval(int milliseconds) {
  interval_ = milliseconds;
  Update();
}

// Any SetEnabled or SetInterval restarts the full interval from now. An enabled timer with a zero
// interval stays stopped.
void TTimer::Update() {
  timer_.stop();
  if (enabled_ && interval_ > 0) timer_.start(interval_);
}

void TTimer::Timer() {
  Invoke(this, OnTimer);
}

}  // namespace toolkit
