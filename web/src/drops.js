// Files dropped anywhere on the page: an overlay says where they go while
// they are dragged, and each dropped file is handed to on_file. Nothing is
// taken while busy() (a run holds the form).
export function watch_drops(overlay, { busy, on_file }) {
  let depth = 0;
  const has_files = (event) => [...(event.dataTransfer?.types ?? [])].includes('Files');
  document.addEventListener('dragenter', (event) => {
    if (!has_files(event) || busy()) return;
    depth++;
    overlay.hidden = false;
  });
  document.addEventListener('dragleave', () => {
    depth = Math.max(0, depth - 1);
    if (depth === 0) overlay.hidden = true;
  });
  document.addEventListener('dragover', (event) => {
    if (has_files(event)) event.preventDefault();
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    depth = 0;
    overlay.hidden = true;
    if (busy()) return;
    for (const file of event.dataTransfer?.files ?? []) on_file(file);
  });
}

// Puts file into a file input as if chosen there, and tells the page.
export function choose_file(input, file) {
  const transfer = new DataTransfer();
  transfer.items.add(file);
  input.files = transfer.files;
  input.dispatchEvent(new Event('change', { bubbles: true }));
}
