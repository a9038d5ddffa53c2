// The start page of Ombly: proves the bridge works by asking the core for its version, and
// lets the user pick a project folder.
const bridge = window.__OMBLY__;

async function pingCore() {
  const status = document.getElementById('ping');
  try {
    const reply = JSON.parse(await bridge.invoke('core_execute', {
      request: JSON.stringify({ id: 'start-page', command: 'core.ping' }),
    }));
    if (!reply.ok) throw new Error(reply.error?.message ?? 'the core refused the request');
    status.textContent = `Core ${reply.data.coreVersion}, protocol ${reply.data.protocolVersion}`;
    status.className = 'ok';
    document.body.dataset.ping = `ok ${reply.data.coreVersion} ${reply.data.protocolVersion}`;
  } catch (error) {
    status.textContent = `The core did not answer: ${typeof error === 'string' ? error : error.message}`;
    status.className = 'failed';
    document.body.dataset.ping = 'failed';
  }
}

async function openFolder() {
  const folder = document.getElementById('folder');
  try {
    const chosen = await bridge.invoke('plugin:dialog|open', { directory: true, title: 'Open Folder' });
    if (chosen) folder.textContent = chosen;
  } catch (error) {
    folder.textContent = `The folder could not be opened: ${error}`;
  }
}

document.getElementById('open-folder').addEventListener('click', openFolder);
document.getElementById('close').addEventListener('click', () => bridge.invoke('plugin:window|close'));
document.getElementById('minimize').addEventListener('click', () => bridge.invoke('plugin:window|minimize'));
document.getElementById('maximize').addEventListener('click', () => bridge.invoke('plugin:window|toggle_maximize'));
document.getElementById('titlebar').addEventListener('mousedown', (event) => {
  if (event.target.id === 'titlebar' || event.target.classList.contains('brand')) {
    bridge.invoke('plugin:window|start_dragging').catch(() => {});
  }
});
pingCore();
